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
    const int height = text().isEmpty() ? 0 : std::min(heightForWidth(width()), maximumHeight());
    if (minimumHeight() != height)
        setMinimumHeight(height);
}

} // namespace halix::ui
