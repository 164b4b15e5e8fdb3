#pragma once

#include "components/Kit.h"
#include "state/Subscription.h"

#include <QLabel>
#include <QWidget>

#include <functional>

namespace halix::state {
class Container;
}

namespace halix::ui {

// A label that shows the text of a translation key and follows the interface language.
class TranslatedLabel : public QLabel
{
public:
    explicit TranslatedLabel(QString key, QWidget* parent = nullptr);
    // The text is made from the translation at each language change.
    TranslatedLabel(std::function<QString()> text, QWidget* parent = nullptr);
    void retranslate();

protected:
    void changeEvent(QEvent* event) override;

private:
    std::function<QString()> m_text;
};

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

// An icon painted with a diagonal gradient from the dark slate (bottom left) to the primary
// blue (top right) instead of its own colour.
class GradientIcon : public QWidget
{
public:
    GradientIcon(SVGIcon icon, int size, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SVGIcon m_icon;
    int m_size;
};

// The company logo of the logo holder: its image, or the default logo; empty while the
// holder loads or after it failed.
class CompanyLogoView : public QWidget
{
public:
    CompanyLogoView(state::Container& ref, int height, QWidget* parent = nullptr);
    bool showsImage() const { return m_image; }

private:
    void refresh();
    state::Container& m_ref;
    int m_height;
    bool m_image = false;
    QWidget* m_content = nullptr;
    state::Subscription m_subscription;
};

// The bordered box of the home pages, centred, 500 wide (as wide as the window when it is
// higher than wide) and as high as its content.
QWidget* homeBox(QWidget* content);

// One line of a home page: icons (24 px, primary blue), then the text.
QWidget* homeLine(const QList<SVGIcon>& icons, const QString& text, int gap);

} // namespace halix::ui
