#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace halix::ui {

class WrappingLabel;

// The outlined frame of the console's fields: a rounded border (radius 10) with the label
// floating in it, the field's controls inside with 16 of padding, and an error or helper line
// under it. The label rests inside the frame while the field is empty and unfocused.
class OutlinedField : public QWidget
{
    Q_OBJECT

public:
    explicit OutlinedField(QWidget* parent = nullptr);

    // Controls go into this row, left to right.
    QHBoxLayout* row() const { return m_row; }
    QWidget* box() const { return m_boxWidget; }

    void setLabel(const QString& label);
    QString label() const { return m_label; }
    // The width at which the floating label shows whole; a narrower field cuts it with "…".
    int widthForWholeLabel() const;
    void setFloating(bool floating);
    void setFocused(bool focused);
    void setError(const QString& error);
    void setHelper(const QString& helper);
    QString error() const { return m_error; }
    QString message() const;
    bool isFloating() const { return m_floating; }

private:
    class Box;
    // The floating label as shown in `room`, cut with "…" when it is too wide, and its width:
    // the one measure of the floating label.
    struct FloatingLabel
    {
        QString text;
        qreal width;
    };
    FloatingLabel floatingLabel(qreal room) const;
    void refresh();

    Box* m_box;
    QWidget* m_boxWidget;
    QHBoxLayout* m_row;
    WrappingLabel* m_message;
    QString m_label;
    QString m_error;
    QString m_helper;
    bool m_floating = true;
    bool m_focused = false;
};

} // namespace halix::ui
