#pragma once

#include <QLabel>

namespace halix::ui {

// A one-line plain-text label that cuts its text with an ellipsis when it is too narrow. A kept
// tail (a count such as " (2/3)") follows the text and is never cut: the ellipsis comes before
// it. The tooltip holds the whole line.
class ElidedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ElidedLabel(const QString& text = {}, QWidget* parent = nullptr);

    void setFullText(const QString& text, const QString& keptTail = {});
    // The whole line: the text and its tail.
    QString fullText() const { return m_full + m_tail; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void elide();
    QString m_full;
    QString m_tail;
};

} // namespace halix::ui
