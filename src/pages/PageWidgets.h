#pragma once

#include "components/CompanyLogoView.h"
#include "components/GradientIcon.h"
#include "components/Kit.h"
#include "components/TranslatedLabel.h"
#include "state/Subscription.h"

#include <QLabel>
#include <QWidget>

#include <functional>

namespace halix::state {
class Container;
}

namespace halix::ui {

// The full-window background of the sign-in and update pages: a radial gradient from the
// primary blue in the middle to the dark slate at the edges.
class GradientBackground : public QWidget
{
public:
    explicit GradientBackground(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A white card with rounded corners over the gradient background.
class Card : public QWidget
{
public:
    explicit Card(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The bordered box of the home pages, centred, 500 wide (as wide as the window when it is
// higher than wide) and as high as its content.
QWidget* homeBox(QWidget* content);

} // namespace halix::ui
