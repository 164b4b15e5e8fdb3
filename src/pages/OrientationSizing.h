#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>

#include <optional>

class QLayout;
class QWidget;

namespace halix::ui {

// Sizes a card by the window's shape: `wide` while the window is wider than high; otherwise as
// wide as the area the card stands in, and `narrowHeight` high (its content's height when none).
// Follows every resize of that area.
class OrientationSizing : public QObject
{
public:
    OrientationSizing(QWidget* card, QSize wide, std::optional<int> narrowHeight);

    void apply();
    // True while the window of `card` is not wider than high.
    static bool isNarrow(const QWidget* card);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Puts the card into its box layout as an item that prefers the wide width.
    void useWideItem(QLayout* layout);

    QPointer<QWidget> m_card;
    QSize m_wide;
    std::optional<int> m_narrowHeight;
};

} // namespace halix::ui
