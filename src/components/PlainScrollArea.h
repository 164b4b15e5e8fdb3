#pragma once

#include <QScrollArea>

namespace halix::ui {

// The scroll area of the pages and panels: no frame, its content resized with it, and
// optionally scrolling vertically only.
class PlainScrollArea : public QScrollArea
{
public:
    enum class Axes { Both, VerticalOnly };

    explicit PlainScrollArea(QWidget* content = nullptr, Axes axes = Axes::Both, QWidget* parent = nullptr);
};

} // namespace halix::ui
