#pragma once

// The console's window against the local operator service, signed in as a site or a company
// administrator, with the fields and actions that the edit tests reach as a user does.
#include "ShellFixture.h"

#include "components/Buttons.h"
#include "components/IconButton.h"
#include "components/OrvoIntegerField.h"
#include "components/OrvoTextField.h"
#include "controllers/company/TreeDataController.h"
#include "controllers/selection/admin/TreeSelectionController.h"
#include "controllers/selection/site/GroupsSelectionController.h"
#include "controllers/site/groups/GroupsController.h"
#include "pages/abstract/ChainPageView.h"
#include "pages/abstract/TablePage.h"
#include "pages/company/AddCompanyDialog.h"
#include "pages/company/TreeDetail.h"
#include "pages/company/tabs/TreeGeneralTab.h"
#include "pages/directory/ContactDetail.h"

#include <QTabWidget>

namespace halix::test {

enum class Account { site, company };

class EditsInWindow : public ShellTest
{
public:
    // Starts the window and signs in with `account`.
    void signIn(Account account)
    {
        ASSERT_NO_FATAL_FAILURE(start());
        if (account == Account::site) {
            ASSERT_NO_FATAL_FAILURE(signInAsSite());
        } else {
            ASSERT_NO_FATAL_FAILURE(signInAsCompany());
        }
        processEvents();
    }

    // The visible widget of that name in any window, once it shows.
    QWidget* shown(const QString& name)
    {
        QWidget* found = nullptr;
        waitUntil([&] {
            for (QWidget* window : QApplication::topLevelWidgets())
                for (QWidget* widget : window->findChildren<QWidget*>(name))
                    if (widget->isVisible())
                        found = widget;
            return found != nullptr;
        });
        return found;
    }
    // Clicks the visible button of that name (the round button of a menu footer's icon button).
    void tap(const char* name)
    {
        QWidget* widget = shown(QString::fromLatin1(name));
        ASSERT_TRUE(widget) << name;
        if (auto* icon = qobject_cast<ui::IconButton*>(widget))
            widget = icon->button();
        ASSERT_TRUE(widget->isEnabled()) << name;
        QTest::mouseClick(widget, Qt::LeftButton);
    }

    ui::OrvoFieldBase* field(const char* name)
    {
        return qobject_cast<ui::OrvoFieldBase*>(shown(QString::fromLatin1(name)));
    }

    ui::OrvoFieldBase* openPage(const char* title, const char* name)
    {
        if (!tapMenuLine(QString::fromLatin1(title)))
            return nullptr;
        return field(name);
    }

    ui::OrvoFieldBase* openFirstGroup()
    {
        if (!tapMenuLine(QStringLiteral("groups")))
            return nullptr;
        const QList<models::Group> groups = container.get(groupsControllerProvider).groups();
        if (groups.isEmpty())
            return nullptr;
        container.get(groupsSelectionControllerProvider).selectGroup(groups.first());
        processEvents();
        return field("groupName");
    }

    ui::OrvoFieldBase* openFirstContact()
    {
        if (!tapMenuLine(QStringLiteral("contacts")))
            return nullptr;
        ui::TablePageView<models::Contact>* view = nullptr;
        if (!waitUntil([&] {
                view = app->pageWidget()->findChild<ui::TablePageView<models::Contact>*>();
                return view && !view->shownRows().isEmpty();
            }))
            return nullptr;
        QTableView* table = view->table();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualRect(table->model()->index(0, 1)).center());
        ui::ContactDetail* detail = nullptr;
        waitUntil([&] { return (detail = app->findChild<ui::ContactDetail*>()) && detail->isVisible(); });
        return detail ? detail->nameField() : nullptr;
    }

    ui::OrvoFieldBase* openFirstContactEmail()
    {
        if (!openFirstContact())
            return nullptr;
        auto* detail = app->findChild<ui::ContactDetail*>();
        return detail ? detail->emailField() : nullptr;
    }

    // Clicks the tree list's row of `label` once it is listed.
    bool clickTreeRow(const QString& label)
    {
        auto* view = app->pageWidget() ? app->pageWidget()->findChild<ui::ChainPageView*>() : nullptr;
        if (!view)
            return false;
        QAbstractItemModel* model = view->list()->model();
        int row = -1;
        waitUntil([&] {
            for (int i = 0; i < model->rowCount() && row < 0; ++i)
                if (model->index(i, 0).data().toString() == label)
                    row = i;
            return row >= 0;
        });
        if (row < 0)
            return false;
        const QModelIndex index = model->index(row, 0);
        view->list()->scrollTo(index);
        QTest::mouseClick(view->list()->viewport(), Qt::LeftButton, {}, view->list()->visualRect(index).center());
        return true;
    }

    // Opens the company tree down to the node of `chain`'s last label, its details loaded.
    ui::TreeDetail* openTree(const QStringList& chain)
    {
        if (!tapMenuLine(QStringLiteral("shared.company")) ||
            !waitUntil([&] { return app->pageWidget() && app->pageWidget()->findChild<ui::ChainPageView*>(); }))
            return nullptr;
        auto* view = app->pageWidget()->findChild<ui::ChainPageView*>();
        // The first display selects the origin.
        if (!waitUntil([&] {
                return container.get(treeSelectionControllerProvider).get() ==
                           QString::fromLatin1(sample::kCompanySandbox) &&
                       view->findChild<ui::TreeDetail*>();
            }))
            return nullptr;
        for (const QString& label : chain) {
            if (!clickTreeRow(label) || !waitUntil([&] {
                    const std::optional<QString> sandbox = container.get(treeSelectionControllerProvider).get();
                    const auto* detail = view->findChild<ui::TreeDetail*>();
                    const auto* general = detail ? detail->findChild<ui::TreeGeneralTab*>() : nullptr;
                    return sandbox && container.get(treeDataControllerProvider).dataFor(*sandbox) && general &&
                           general->nameField()->text() == label;
                }))
                return nullptr;
        }
        processEvents();
        return view->findChild<ui::TreeDetail*>();
    }
    ui::TreeGeneralTab* openLyon()
    {
        ui::TreeDetail* detail = openTree({QStringLiteral("Nord Telecom"), QStringLiteral("Seine Reseau"),
                                           QStringLiteral("Atelier Martin"), QStringLiteral("Atelier Martin Lyon")});
        return detail ? detail->findChild<ui::TreeGeneralTab*>() : nullptr;
    }

    // The add dialog under the client, its label empty.
    ui::AddCompanyDialog* openEmptyAddSite()
    {
        if (!openTree(
                {QStringLiteral("Nord Telecom"), QStringLiteral("Seine Reseau"), QStringLiteral("Atelier Martin")}))
            return nullptr;
        tap("addButton");
        return waitForModal<ui::AddCompanyDialog>();
    }

    // The add dialog under the client, its label typed and handed on.
    ui::AddCompanyDialog* openAddSite()
    {
        auto* dialog = openEmptyAddSite();
        if (!dialog)
            return nullptr;
        auto* label = dialog->findChild<ui::OrvoTextField*>(QStringLiteral("addLabelField"));
        QTest::keyClicks(label->lineEdit(), QStringLiteral("Atelier Martin"));
        label->flushPendingReport();
        return dialog;
    }

    // The Paris site's numbers tab, its range empty; returns the field of that name.
    ui::OrvoFieldBase* openNumbers(const char* name)
    {
        ui::TreeDetail* detail = openTree({QStringLiteral("Nord Telecom"), QStringLiteral("Seine Reseau"),
                                           QStringLiteral("Atelier Martin"), QStringLiteral("Atelier Martin Paris")});
        if (!detail)
            return nullptr;
        QWidget* tab = detail->findChild<QWidget*>(QStringLiteral("treeSdaTab"));
        detail->tabs()->setCurrentWidget(tab);
        return field(name);
    }

    // The range's other field typed and handed on; returns the field of that name.
    ui::OrvoFieldBase* openNumberRange(const char* typedInto, const char* text, const char* returned)
    {
        ui::OrvoFieldBase* first = openNumbers(typedInto);
        if (!first)
            return nullptr;
        QTest::keyClicks(first->lineEdit(), QString::fromLatin1(text));
        first->flushPendingReport();
        return field(returned);
    }

    // Presses the numbers tab's delete and confirms.
    void deleteNumbers()
    {
        tap("sdaDeleteButton");
        QWidget* dialog = shown(QStringLiteral("sdaDeleteDialog"));
        ASSERT_TRUE(dialog);
        auto* confirm = dialog->findChild<ui::LabeledActionButton*>();
        ASSERT_TRUE(confirm);
        QTest::mouseClick(confirm, Qt::LeftButton);
    }

    void closeWindow() { app->close(); }

    // Waits for the real unsaved-changes prompt and answers Save.
    void saveFromPrompt()
    {
        QWidget* prompt = shown(QStringLiteral("unsavedChangesDialog"));
        ASSERT_TRUE(prompt) << "the unsaved-changes prompt did not count the edit";
        tap("unsavedSave");
    }
};

} // namespace halix::test
