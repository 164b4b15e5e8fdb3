#pragma once

#include "utils/Tasks.h"

#include "app/MyApp.h"
#include "components/AppTheme.h"
#include "components/OrvoAppBar.h"
#include "components/OrvoDialog.h"
#include "components/TableCellDelegate.h"
#include "components/VerticalMenu.h"
#include "components/dialplan/DialplanEditor.h"
#include "controllers/LanguageController.h"
#include "controllers/LoginController.h"
#include "controllers/UIController.h"
#include "i18n/Translation.h"
#include "models/Language.h"
#include "pages/abstract/ConsumerPage.h"
#include "pages/abstract/ListPageView.h"
#include "state/Container.h"
#include "support/ConsoleCapture.h"
#include "support/FakeOperator.h"
#include "support/FakeOperatorSample.h"
#include "support/FakeSecretStore.h"
#include "support/NotificationRecorder.h"
#include "support/SampleSiteSession.h"
#include "support/ScopedEnv.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace halix::test {

// The modal dialog of type D that the console shows, once it is shown; null when none comes
// within `timeoutMs`. Dialogs are opened with open(): the test answers them as a user does.
template <class D> D* waitForModal(int timeoutMs = kWaitMs)
{
    D* found = nullptr;
    waitUntil(
        [&] {
            found = qobject_cast<D*>(QApplication::activeModalWidget());
            return found && found->isVisible();
        },
        timeoutMs);
    return found && found->isVisible() ? found : nullptr;
}

// The console against the local operator service: a fresh container, an empty secure store,
// captured console lines and notifications. The window is made by start().
class ShellTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(useLocalOperator(server, apiUrl));
        useFixedClock(container);
        provisioningUrl =
            std::make_unique<ScopedEnv>("HALIX_PROVISIONING_URL", server.provisioningUrl().toString().toUtf8());
    }

    void TearDown() override
    {
        app.reset();
        processEvents();
        EXPECT_TRUE(waitFor([] { return detachedTasksRunning() == 0; }, "the console's tasks to end"));
        // A test that changed the language leaves the next one in English.
        Localization::instance().setLanguage(QStringLiteral("en"));
    }

    // Changes the language as the preferences' choice does.
    void setLanguage(Language language)
    {
        container.get(languageControllerProvider).setLanguage(language);
        processEvents(5);
    }

    // Makes the window, with the console's own style and font, and waits until the release
    // check has been handled.
    void start(bool waitForCheck = true)
    {
        static const bool themed = [] {
            ui::applyTheme(*qApp);
            return true;
        }();
        Q_UNUSED(themed);
        app = std::make_unique<ui::MyApp>(container);
        app->resize(1400, 860);
        app->show();
        if (waitForCheck) {
            ASSERT_TRUE(waitFor([&] { return app->isReleaseCheckDone(); }, "the release check"));
        }
    }

    LoginController& login() { return container.get(loginControllerProvider); }
    ui::VerticalMenu* menu() { return app->verticalMenu(); }
    QString shownPageId() const { return app->shownPage() ? app->shownPage()->pageId() : QString(); }
    QString shownTitle() const { return app->shownPage() ? app->shownPage()->title() : QString(); }

    template <class W> W* find(const QString& name) const { return app->findChild<W*>(name); }

    // Types into the sign-in form and presses the button at once.
    void signInByHand(const char* user, const char* password)
    {
        auto* domain = find<QWidget>(QStringLiteral("domainField"))->findChild<QLineEdit*>();
        auto* userEdit = find<QWidget>(QStringLiteral("userField"))->findChild<QLineEdit*>();
        auto* passwordEdit = find<QWidget>(QStringLiteral("passwordField"))->findChild<QLineEdit*>();
        domain->clear();
        userEdit->clear();
        passwordEdit->clear();
        QTest::keyClicks(domain, QString::fromLatin1(sample::kDomain));
        QTest::keyClicks(userEdit, QString::fromLatin1(user));
        QTest::keyClicks(passwordEdit, QString::fromLatin1(password));
        QTest::mouseClick(find<QAbstractButton>(QStringLiteral("signInButton")), Qt::LeftButton);
    }

    void signInAsSite()
    {
        signInByHand(sample::kSiteUser, sample::kSitePassword);
        ASSERT_TRUE(waitFor([&] { return shownPageId() == pages::kSiteHomePageId; }, "the site's home page"))
            << console.all().right(2000).toStdString();
    }
    void signInAsCompany()
    {
        signInByHand(sample::kCompanyUser, sample::kCompanyPassword);
        ASSERT_TRUE(waitFor([&] { return shownPageId() == pages::kCompanyHomePageId; }, "the company's home page"))
            << console.all().right(2000).toStdString();
    }

    // Whether what the console started has ended: no task runs on by itself (a page's records
    // on their way, a record being added) and no list is still filling its rows.
    bool settled() const
    {
        if (detachedTasksRunning() != 0)
            return false;
        for (const ui::ListPageView* list : app->findChildren<ui::ListPageView*>())
            if (list->isFilling())
                return false;
        return true;
    }
    // Waits until the console settled and stays so once the calls it queued ran (an answer read
    // may start the next request).
    ::testing::AssertionResult waitForSettled(const std::string& what)
    {
        for (int round = 0; round < 2; ++round) {
            processEvents(5);
            if (::testing::AssertionResult done = waitFor([&] { return settled(); }, what); !done)
                return done;
        }
        processEvents(5);
        return ::testing::AssertionSuccess();
    }

    // Presses the Add of a list page and waits until the press had its effect: true when it
    // selected another record; false when it did not (a dialog it opened, closed here, or a list
    // that takes no more).
    bool pressAdd(ui::ListPageView* view, QWidget* add)
    {
        const std::optional<QString> before = view->rowModel()->selectedKey();
        const auto selectedAnother = [&] {
            const std::optional<QString> key = view->rowModel()->selectedKey();
            return key && key != before;
        };
        QTest::mouseClick(add, Qt::LeftButton);
        EXPECT_TRUE(waitFor([&] { return selectedAnother() || QApplication::activeModalWidget() || settled(); },
                            "the press on Add to end"));
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->close();
            EXPECT_TRUE(waitForSettled("the dialog of Add to close"));
            return false;
        }
        processEvents(5);
        return selectedAnother();
    }

    // The texts of the labels below a widget, in widget order.
    static QStringList texts(QWidget* root, const QString& name)
    {
        QStringList found;
        for (QLabel* label : root->findChildren<QLabel*>(name))
            found.append(label->text());
        return found;
    }

    // Taps the menu line of a page title.
    bool tapMenuLine(const QString& title)
    {
        processEvents();
        for (ui::MenuPageLine* line : menu()->lines()) {
            if (line->page()->title() != title)
                continue;
            QTest::mouseClick(line, Qt::LeftButton);
            processEvents();
            return true;
        }
        return false;
    }

    // Clicks `widget` at its centre through the main window, as a pointer does: the window
    // routes the press to whatever stands there.
    void clickThroughWindow(QWidget* widget)
    {
        QTest::mouseClick(app->windowHandle(), Qt::LeftButton, {}, widget->mapTo(app.get(), widget->rect().center()));
        processEvents();
    }

    // Opens the contacts page and presses its export button: the folder dialog it opens, or
    // null.
    QFileDialog* openContactsExportDialog()
    {
        if (!tapMenuLine(QStringLiteral("contacts")))
            return nullptr;
        QWidget* exportButton = nullptr;
        if (!waitUntil([&] {
                exportButton = app->findChild<QWidget*>(QStringLiteral("csvExportButton"));
                return exportButton && exportButton->isVisible() && exportButton->isEnabled();
            }))
            return nullptr;
        clickThroughWindow(exportButton);
        return waitForModal<QFileDialog>();
    }

    // Opens the editor of the dialplan labelled `label` with the row action of the dialplans
    // page, as the administrator does; null when it does not open.
    ui::DialplanEditor* openEditorFromDialplansPage(const QString& label)
    {
        tapMenuLine(QStringLiteral("dialplans"));
        QTableView* table = nullptr;
        int row = -1;
        const bool listed = waitUntil([&] {
            table = app->pageWidget() ? app->pageWidget()->findChild<QTableView*>() : nullptr;
            for (int i = 0; table && i < table->model()->rowCount() && row < 0; ++i)
                if (table->model()->index(i, 0).data().toString() == label)
                    row = i;
            return row >= 0;
        });
        if (!listed)
            return nullptr;
        const QAbstractItemModel* model = table->model();
        const QRect cell = table->visualRect(model->index(row, model->columnCount() - 1));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          ui::TableCellDelegate::actionRects(cell, 1)[0].center());
        ui::DialplanEditor* editor = nullptr;
        waitUntil([&] {
            const auto dialogs = app->findChildren<ui::OrvoDialog*>();
            for (ui::OrvoDialog* dialog : dialogs)
                if (dialog->isVisible() && (editor = dialog->findChild<ui::DialplanEditor*>()))
                    return true;
            return false;
        });
        return editor;
    }

    FakeOperator server;
    std::unique_ptr<ScopedEnv> apiUrl;
    std::unique_ptr<ScopedEnv> provisioningUrl;
    FakeSecureStorage storage;
    ConsoleCapture console;
    state::Container container;
    NotificationRecorder notifications{container};
    std::unique_ptr<ui::MyApp> app;
};

} // namespace halix::test
