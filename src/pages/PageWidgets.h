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

// A view that rebuilds its content when asked (a holder changed) and at each language change.
class RebuildingView : public QWidget
{
public:
    explicit RebuildingView(std::function<QWidget*()> content, QWidget* parent = nullptr);
    void rebuild();
    QWidget* content() const { return m_content; }

protected:
    void changeEvent(QEvent* event) override;

private:
    std::function<QWidget*()> m_make;
    QWidget* m_content = nullptr;
};

// The bordered box of the home pages, centred, 500 wide (as wide as the window when it is
// higher than wide) and as high as its content.
QWidget* homeBox(QWidget* content);

// One line of a home page: icons (24 px, primary blue), then the text.
QWidget* homeLine(const QList<SVGIcon>& icons, const QString& text, int gap);

} // namespace halix::ui
