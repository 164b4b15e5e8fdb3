#include "components/WrappingLabel.h"

#include <algorithm>

namespace halix::ui {

WrappingLabel::WrappingLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

void WrappingLabel::setText(const QString& text)
{
    QLabel::setText(text);
    fit();
}

void WrappingLabel::setMaximumHeight(int height)
{
    QLabel::setMaximumHeight(height);
    fit();
}

void WrappingLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    fit();
}

void WrappingLabel::fit()
{
    if (width() <= 0)
        return;
    // A label measures no lower than its minimum height: a shorter text is measured without it.
    setMinimumHeight(0);
    const int height = text().isEmpty() ? 0 : std::min(heightForWidth(width()), maximumHeight());
    setMinimumHeight(height);
}

} // namespace halix::ui
