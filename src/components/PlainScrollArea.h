#pragma once

#include <QScrollArea>

namespace halix::ui {

// The scroll area of the pages and panels: no frame, its content resized with it, and
// optionally scrolling vertically only.
//
// Scrolling vertically only, a content whose height follows its width (a row that wraps) shows
// the scroll bar only where it does not fit the whole width: the bar's own width never makes it
// wrap and so keep the bar, whatever the content showed before.
class PlainScrollArea : public QScrollArea
{
public:
    enum class Axes { Both, VerticalOnly };

    explicit PlainScrollArea(QWidget* content = nullptr, Axes axes = Axes::Both, QWidget* parent = nullptr);

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void decideVerticalBar();

    Axes m_axes;
};

} // namespace halix::ui
