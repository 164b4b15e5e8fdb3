#pragma once

#include "controllers/PageDescriptor.h"
#include "models/SaveFeedback.h"
#include "state/Coalescer.h"
#include "state/LifetimeGuard.h"
#include "state/Subscription.h"

#include <QCoroTask>
#include <QHash>
#include <QPointer>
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
class IconLabel;
class TranslatedLabel;
class SaveFeedbackManager;

// A heading of the menu with its pages.
struct MenuCategory
{
    QString title;
    QList<PagePtr> pages;
};

// One line of the menu: the page's icon and title; the whole width is tappable.
class MenuPageLine : public QWidget
{
    Q_OBJECT

public:
    MenuPageLine(PagePtr page, bool current, QWidget* parent = nullptr);
    const PagePtr& page() const { return m_page; }
    void setPage(PagePtr page);
    bool isCurrent() const { return m_current; }
    void setCurrent(bool current);
    bool isHovered() const { return m_hovered; }
    void tap();

Q_SIGNALS:
    void tapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    PagePtr m_page;
    IconLabel* m_icon;
    ElidedLabel* m_title;
    bool m_current;
    bool m_hovered = false;
};

// The dark column on the left of every signed-in page: the company logo, the home line, the
// pages the signed-in account may open by category, and save, save-and-apply and sign-out.
// The window owns one for the whole run and gives it its entries; its lines and footers are
// kept and updated, not rebuilt.
class VerticalMenu : public QWidget
{
    Q_OBJECT

public:
    explicit VerticalMenu(state::Container& ref, QWidget* dialogParent = nullptr);
    ~VerticalMenu() override;

    // The home line's page, then the categories of the signed-in account.
    void setEntries(PagePtr home, QList<MenuCategory> categories);
    const QList<MenuCategory>& categories() const { return m_categories; }

    void setCurrentPage(const PagePtr& page);

    // The footer actions.
    QCoro::Task<> save();
    void saveAndApply();
    QCoro::Task<> confirmedSaveAndApply(QWidget* dialog);
    void logout();

    QList<MenuPageLine*> lines() const;
    QWidget* footer() const;
    // The window its dialogs open over.
    void setDialogParent(QWidget* parent) { m_dialogParent = parent; }

Q_SIGNALS:
    // The session was closed from the footer.
    void loggedOut();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    MenuPageLine* lineFor(const PagePtr& page, QHash<QString, MenuPageLine*>& spare);
    QWidget* makeSiteFooter();
    QWidget* makeCompanyFooter();
    void showFeedback(const SaveFeedback& feedback, bool applied);

    state::Container& m_ref;
    QPointer<QWidget> m_dialogParent;
    PagePtr m_home;
    QList<MenuCategory> m_categories;
    QWidget* m_lines = nullptr;
    QVBoxLayout* m_linesLayout = nullptr;
    QList<MenuPageLine*> m_lineOrder;
    QHash<QString, TranslatedLabel*> m_headings;
    QWidget* m_siteFooter = nullptr;
    QWidget* m_saveButton = nullptr;
    QWidget* m_companyFooter = nullptr;
    state::Coalescer m_refresh;
    std::vector<state::Subscription> m_subscriptions;
    state::Subscription m_keepSearch;
    state::LifetimeGuard m_alive;
};

} // namespace halix::ui
