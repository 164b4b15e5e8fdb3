#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace halix::ui {

// Keeps the words a widget shows in the interface language: a child of the widget that runs a
// function at each language change the widget passes on to its children, as a widget's own
// retranslation does. The widget, its values, its focus and its scroll position stay.
class LanguageFollower : public QObject
{
public:
    // Sets the words now with `apply`, and again at each language change of `widget`.
    static void follow(QWidget* widget, std::function<void()> apply);
    // Runs `apply` at each language change of `widget` only.
    static void onChange(QWidget* widget, std::function<void()> apply);
    // For what is sized or placed by hand from the words it shows: runs `measure` after each
    // language change of `widget`, once the widget and all its children show their new words.
    static void remeasure(QWidget* widget, std::function<void()> measure);

protected:
    bool event(QEvent* event) override;

private:
    LanguageFollower(QWidget* widget, std::function<void()> apply, bool afterChildren);

    std::function<void()> m_apply;
    bool m_afterChildren;
    bool m_pending = false;
};

} // namespace halix::ui
