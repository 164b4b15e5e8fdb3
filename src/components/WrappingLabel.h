#pragma once

#include <QLabel>

namespace halix::ui {

// A plain text label that wraps its words and asks for the height of all its lines (up to its
// maximum height) as its minimum: nested layouts would otherwise give it one line's height and
// cut the others.
class WrappingLabel : public QLabel
{
public:
    explicit WrappingLabel(QWidget* parent = nullptr);

    void setText(const QString& text);
    void setMaximumHeight(int height);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit();
};

} // namespace halix::ui
