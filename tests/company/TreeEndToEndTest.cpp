// The company tree through the real main window: sign in as the sample company, open the tree
// page from the menu and rename a site by hand, with the unsaved-changes guard on the way.
#include "shell/ShellFixture.h"

#include "components/Buttons.h"
#include "components/OrvoTextField.h"
#include "controllers/company/TreeController.h"
#include "controllers/company/TreeDataController.h"
#include "controllers/selection/admin/TreeSelectionController.h"
#include "pages/abstract/ChainPageView.h"
#include "pages/abstract/TableModels.h"
#include "pages/company/TreeDetail.h"
#include "pages/company/TreePage.h"
#include "pages/company/tabs/TreeGeneralTab.h"
#include "support/FakeOperatorRoutes.h"
#include "support/FakeOperatorTree.h"

#include <QApplication>
#include <QStyle>
#include <QTableView>

namespace halix::test {
namespace {

using ui::translate;

class TreeEndToEndTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(start());
        signInByHand(sample::kCompanyUser, sample::kCompanyPassword);
        ASSERT_TRUE(waitUntil([&] { return shownPageId() == pages::kCompanyHomePageId; }));
        ASSERT_TRUE(tapMenuLine(QStringLiteral("shared.company")));
        ASSERT_TRUE(waitUntil([&] { return shownPageId() == ui::TreePage::kPageId; }));
        view = app->pageWidget()->findChild<ui::ChainPageView*>();
        ASSERT_TRUE(view);
        // First display: the origin becomes selected and its details load.
        ASSERT_TRUE(waitUntil([&] { return selected() == QStringLiteral("sbx-admin") && detail(); }));
    }

    std::optional<QString> selected() { return container.get(treeSelectionControllerProvider).get(); }
    ui::TreeDetail* detail() const { return view->findChild<ui::TreeDetail*>(); }
    TreeController& tree() { return container.get(treeControllerProvider); }

    // The labels the list shows, top to bottom.
    QStringList shownRows() const
    {
        QStringList rows;
        QAbstractItemModel* model = view->list()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            rows.append(model->index(row, 0).data(Qt::DisplayRole).toString());
        return rows;
    }
    QStringList shownChain() const
    {
        QStringList labels;
        for (const ui::LabeledActionButton* button : view->chainButtons())
            labels.append(button->text());
        return labels;
    }
    // Clicks the list row that shows `label`.
    void clickRow(const QString& label)
    {
        QTableView* list = view->list();
        const int row = shownRows().indexOf(label);
        ASSERT_GE(row, 0) << label.toStdString() << " is not listed";
        const QModelIndex index = list->model()->index(row, 0);
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
    }
    // Clicks a row and waits until its node is selected with its details shown.
    void open(const QString& label, const QString& sandbox)
    {
        ASSERT_NO_FATAL_FAILURE(clickRow(label));
        ASSERT_TRUE(waitUntil([&] {
            auto* shown = detail();
            return shown && selected() == sandbox && shown->findChild<ui::TreeGeneralTab*>() &&
                   container.get(treeDataControllerProvider).dataFor(sandbox);
        })) << sandbox.toStdString();
        processEvents();
    }
    QWidget* guard() const
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("unsavedGuardDialog") && w->isVisible())
                return w;
        return nullptr;
    }

    ui::ChainPageView* view = nullptr;
};

TEST_F(TreeEndToEndTest, RenamingASiteByHandIsSavedFromTheGuardAndShownEverywhere)
{
    const QString lyon = QStringLiteral("sbx-site-lyon");
    const QString renamed = QStringLiteral("Atelier Martin Villeurbanne");
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Nord Telecom"), QStringLiteral("sbx-provider-nord")));
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Seine Reseau"), QStringLiteral("sbx-reseller-seine")));
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Atelier Martin"), QStringLiteral("sbx-client-atelier")));
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Atelier Martin Lyon"), lyon));
    ASSERT_EQ(detail()->tabs()->count(), 7);

    // The name typed in the general tab, and at once a click on a sibling: the guard asks.
    auto* tab = detail()->findChild<ui::TreeGeneralTab*>();
    QLineEdit* name = tab->nameField()->lineEdit();
    QTest::mouseClick(name, Qt::LeftButton);
    name->selectAll();
    QTest::keyClicks(name, renamed);
    ASSERT_NO_FATAL_FAILURE(clickRow(QStringLiteral("Atelier Martin Paris")));
    ASSERT_TRUE(waitUntil([&] { return guard() != nullptr; })) << "no unsaved-changes guard";
    EXPECT_EQ(selected(), lyon) << "the guard holds the selection";
    const qsizetype before = server.requests().size();

    auto* save = guard()->findChild<QAbstractButton*>(QStringLiteral("guardSaveButton"));
    ASSERT_TRUE(save);
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return selected() == QStringLiteral("sbx-site-paris"); }));
    EXPECT_FALSE(guard());
    EXPECT_TRUE(notifications.keys().contains(QStringLiteral("notifications.success.update")));
    EXPECT_FALSE(notifications.keys().contains(QStringLiteral("notifications.error.update")));

    // The service got the site's parameters with the new name, once, and keeps it.
    int saves = 0;
    for (qsizetype i = before; i < server.requests().size(); ++i) {
        const auto& request = server.requests()[i];
        if (request.path != FakeOperator::apiPath(QStringLiteral("admin/setPbxParams/") + lyon))
            continue;
        ++saves;
        EXPECT_EQ(QString::fromLatin1(request.method), QStringLiteral("POST"));
        const json::Json body = request.jsonBody();
        EXPECT_EQ(body.value("label", std::string()), renamed.toStdString());
        EXPECT_EQ(body.value("pbx_type", -1), 3) << "the other parameters go with it";
    }
    EXPECT_EQ(saves, 1);
    const json::Json* stored = findNodeBelow(server.treeDocument()["tree"], lyon.toStdString());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->value("label", std::string()), renamed.toStdString());
    EXPECT_EQ(fakeTreeStore(server).details.value(lyon).value("label", std::string()), renamed.toStdString());

    // The console's tree, list and chain show the new name.
    processEvents();
    EXPECT_EQ(tree().find(lyon)->label, renamed);
    EXPECT_TRUE(shownRows().contains(renamed)) << shownRows().join(QStringLiteral(", ")).toStdString();
    EXPECT_FALSE(shownRows().contains(QStringLiteral("Atelier Martin Lyon")));
    ASSERT_NO_FATAL_FAILURE(open(renamed, lyon));
    EXPECT_FALSE(guard()) << "nothing is left unsaved";
    EXPECT_EQ(shownChain(), (QStringList{QStringLiteral("Demo Operator"), QStringLiteral("Nord Telecom"),
                                         QStringLiteral("Seine Reseau"), QStringLiteral("Atelier Martin"), renamed}));
    EXPECT_EQ(detail()->findChild<ui::TreeGeneralTab*>()->nameField()->text(), renamed);
    EXPECT_FALSE(container.get(treeDataControllerProvider).get()->hasChanged);
}

// The password reset asks the reset question naming the password field; validated, the new
// passwords come from the service and the data waits to be saved.
TEST_F(TreeEndToEndTest, APasswordResetAsksTheResetQuestionAndShowsTheNewPasswordMasked)
{
    const QString lyon = QStringLiteral("sbx-site-lyon");
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Nord Telecom"), QStringLiteral("sbx-provider-nord")));
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Seine Reseau"), QStringLiteral("sbx-reseller-seine")));
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Atelier Martin"), QStringLiteral("sbx-client-atelier")));
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Atelier Martin Lyon"), lyon));
    auto* tab = detail()->findChild<ui::TreeGeneralTab*>();
    auto* reset = tab->findChild<QWidget*>(QStringLiteral("resetPasswordButton"));
    ASSERT_TRUE(reset);
    QTest::mouseClick(reset, Qt::LeftButton, {}, reset->rect().center());
    QWidget* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = QApplication::activeModalWidget()) != nullptr; }));
    EXPECT_EQ(dialog->objectName(), QStringLiteral("confirmRefreshDialog"));
    const QStringList shownTexts = texts(dialog, QString());
    EXPECT_TRUE(shownTexts.contains(translate(QStringLiteral("shared.reset"))));
    EXPECT_TRUE(shownTexts.contains(translate(QStringLiteral("shared.confirm_reset")) + QStringLiteral(" \"") +
                                    translate(QStringLiteral("shared.password")) + QLatin1Char('"')))
        << shownTexts.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(server.requestsTo(FakeOperator::apiPath(QStringLiteral("admin/resetPassword/") + lyon)).isEmpty());

    auto* validate = dialog->findChild<QAbstractButton*>(QStringLiteral("confirmRefreshButton"));
    ASSERT_TRUE(validate);
    QTest::mouseClick(validate, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return tab->passwordField()->text().startsWith(QStringLiteral("reset-user-")); }));
    EXPECT_EQ(server.requestsTo(FakeOperator::apiPath(QStringLiteral("admin/resetPassword/") + lyon)).size(), 1);
    EXPECT_TRUE(container.get(treeDataControllerProvider).get()->hasChanged);
    EXPECT_TRUE(notifications.keys().contains(QStringLiteral("notifications.success")));

    // The masked password has room for its dots beside the two buttons.
    QLineEdit* edit = tab->passwordField()->lineEdit();
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    const QString dots(edit->text().size(), QChar(edit->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter)));
    EXPECT_GE(edit->contentsRect().width(), edit->fontMetrics().horizontalAdvance(dots) + 8);
}

} // namespace
} // namespace halix::test
