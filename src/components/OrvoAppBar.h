#pragma once

#include "components/Kit.h"

#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace halix::ui {

class ActionWidget;

// The bar across the top of every signed-in page: its children on the left and, when asked,
// the preferences button (cog) at the right end; connect its `tapped` to give it an action.
class OrvoAppBar : public QWidget
{
    Q_OBJECT

public:
    OrvoAppBar(const QList<QWidget*>& children, bool withPreferences, QWidget* parent = nullptr);

    // The page's icon and its title (shown as given) with the preferences button.
    static OrvoAppBar* String(const Icon& icon, const QString& title, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {800, 57}; }
    ActionWidget* preferencesButton() const { return m_preferences; }
    QLabel* titleLabel() const { return m_title; }
    void setTitle(const Icon& icon, const QString& title);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QHBoxLayout* m_row;
    ActionWidget* m_preferences = nullptr;
    QLabel* m_title = nullptr;
    class IconLabel* m_icon = nullptr;
};

} // namespace halix::ui
