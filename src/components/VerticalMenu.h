#pragma once

#include "models/SaveFeedback.h"
#include "pages/abstract/PageInterface.h"
#include "state/Subscription.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace halix::state {
class Container;
}

namespace halix::ui {

class ConfirmationDialog;
class ElidedLabel;
class SaveFeedbackManager;

// A heading of the menu with its pages.
struct MenuCategory
{
    QString title;
    QList<PageInterfacePtr> pages;
};

// One line of the menu: the page's icon and title; the whole width is tappable.
class MenuPageLine : public QWidget
{
public:
    MenuPageLine(PageInterfacePtr page, std::function<void()> onTap, bool current, QWidget* parent = nullptr);
    const PageInterfacePtr& page() const { return m_page; }
    bool isCurrent() const { return m_current; }
    bool isHovered() const { return m_hovered; }
    void tap();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    PageInterfacePtr m_page;
    ElidedLabel* m_title;
    std::function<void()> m_onTap;
    bool m_current;
    bool m_hovered = false;
};

// The dark column on the left of every signed-in page: the company logo, the home line, the
// pages the signed-in account may open by category, and save, save-and-apply and sign-out.
// The console has one for its whole run.
class VerticalMenu : public QWidget
{
public:
    explicit VerticalMenu(state::Container& ref, QWidget* dialogParent = nullptr);
    ~VerticalMenu() override;

    // The categories of the signed-in account: the site ones when a site session is open,
    // else the company one when a company session is open, else none.
    QList<MenuCategory> categories() const;
    QList<MenuCategory> getSiteCategories() const;
    QList<MenuCategory> getCompanyCategories() const;

    void setCurrentPage(const PagePtr& page);

    // The footer actions.
    QCoro::Task<> save();
    void saveAndApply();
    QCoro::Task<> confirmedSaveAndApply(QWidget* dialog);
    void logout();

    QList<MenuPageLine*> lines() const;
    QWidget* footer() const { return m_footer; }
    // The window its dialogs open over.
    void setDialogParent(QWidget* parent) { m_dialogParent = parent; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    QWidget* makeLine(const PageInterfacePtr& page, bool current);
    QWidget* makeFooter();
    void showFeedback(const SaveFeedback& feedback, bool applied);

    state::Container& m_ref;
    QPointer<QWidget> m_dialogParent;
    QWidget* m_lines = nullptr;
    QVBoxLayout* m_linesLayout = nullptr;
    QWidget* m_footer = nullptr;
    QVBoxLayout* m_footerSlot = nullptr;
    bool m_rebuildQueued = false;
    std::vector<state::Subscription> m_subscriptions;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace halix::ui
