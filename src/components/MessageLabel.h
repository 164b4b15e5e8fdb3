#pragma once

#include "i18n/Message.h"

#include <QLabel>

#include <utility>

namespace halix::ui {

// The most lines a record's text takes in a message.
inline constexpr int kRecordLines = 3;

// `message` as a label of `width` wrapping between words shows it in `font`: its own words whole,
// each record's text bounded and cut with "…" where it would take more than `kRecordLines` lines.
// The words after a record end its last line with it (right after the "…" where it is cut): all
// of them up to the line's end when they take at most half a line, else their first word; a dash
// between blanks among them never starts a line. A word longer than a line is broken with "\n"
// where the line ends.
QString messageLines(const Message& message, const QFont& font, int width);

// A wrapped plain-text message that names records, shown as messageLines() lays it out in the
// label's width.
class MessageLabel : public QLabel
{
    Q_OBJECT

public:
    explicit MessageLabel(const Message& message = {}, QWidget* parent = nullptr);

    void setMessage(const Message& message);
    const Message& message() const { return m_message; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The room of the text in a label `width` wide.
    int textWidth(int width) const;
    void layOut(int width);

    Message m_message;
    int m_laidWidth = -1;
    // The last height given for a width.
    mutable std::pair<int, int> m_height{-1, 0};
};

} // namespace halix::ui
