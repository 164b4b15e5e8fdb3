// Smaller faults of the assembled console, each through the real main window: the add-company
// dialog's focus and Enter, comboboxes after a language change, and a remembered sign-in that
// the secure store does not keep.
#include "shell/ShellFixture.h"

#include "components/Buttons.h"
#include "components/OrvoCombobox.h"
#include "components/OrvoTextField.h"
#include "controllers/LanguageController.h"
#include "pages/company/AddCompanyDialog.h"
#include "pages/company/TreePage.h"

#include <QCheckBox>

namespace halix::test {
namespace {

class ConsoleFaults : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(start());
    }
    void TearDown() override
    {
        ShellTest::TearDown();
        Localization::instance().setLanguage(QStringLiteral("en"));
    }

    // The texts the page's comboboxes show, in widget order.
    QStringList comboboxTexts() const
    {
        QStringList texts;
        for (ui::ComboboxField* field : app->pageWidget()->findChildren<ui::ComboboxField*>())
            texts.append(field->shownText());
        return texts;
    }
};

TEST_F(ConsoleFaults, TheAddCompanyDialogStartsInItsLabelAndEnterElsewhereNeverClosesItEmpty)
{
    signInByHand(sample::kCompanyUser, sample::kCompanyPassword);
    ASSERT_TRUE(waitUntil([&] { return shownPageId() == pages::kCompanyHomePageId; }));
    ASSERT_TRUE(tapMenuLine(QStringLiteral("shared.company")));
    ASSERT_TRUE(waitUntil([&] { return shownPageId() == ui::TreePage::kPageId; }));
    QWidget* add = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (add = find<QWidget>(QStringLiteral("addButton"))) && add->isVisible(); }));
    QTest::mouseClick(add, Qt::LeftButton);
    auto* dialog = waitForModal<ui::AddCompanyDialog>();
    ASSERT_TRUE(dialog);
    QLineEdit* label = dialog->labelField()->lineEdit();
    ASSERT_TRUE(waitUntil([&] { return label->hasFocus(); })) << "the label has the focus";

    // Enter on the validate button's side with no label: the dialog stays, back in its label.
    dialog->validateButton()->setFocus();
    QTest::keyClick(dialog, Qt::Key_Return);
    processEvents();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(label->hasFocus());
    EXPECT_TRUE(server.requestsTo(FakeOperator::apiPath(QStringLiteral("admin/createChild"))).isEmpty());

    // With a label, Enter anywhere creates the node.
    QTest::keyClicks(label, QStringLiteral("Nouveau"));
    dialog->validateButton()->setFocus();
    QTest::keyClick(dialog, Qt::Key_Return);
    EXPECT_TRUE(server.waitForRequests(FakeOperator::apiPath(QStringLiteral("admin/createChild"))));
}

TEST_F(ConsoleFaults, ALanguageChangeRebuildsTheOpenPagesComboboxes)
{
    ASSERT_NO_FATAL_FAILURE(signInAsSite());
    ASSERT_TRUE(tapMenuLine(QStringLiteral("conferences")));
    auto* table = app->pageWidget()->findChild<QTableView*>();
    ASSERT_TRUE(table && waitUntil([&] { return table->model()->rowCount() > 0; }));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(0, 0)).center());
    ASSERT_TRUE(waitUntil([&] { return !comboboxTexts().isEmpty(); }));
    const QStringList before = comboboxTexts();

    // The console starts in French: German texts are new to every combobox.
    container.get(languageControllerProvider).setLanguage(Language::de);
    ASSERT_TRUE(waitUntil([&] { return comboboxTexts() != before && !comboboxTexts().isEmpty(); }));
    const QStringList shown = comboboxTexts();
    // What the page shows once left and opened again in German.
    ASSERT_TRUE(tapMenuLine(QStringLiteral("global")));
    ASSERT_TRUE(tapMenuLine(QStringLiteral("conferences")));
    ASSERT_TRUE(waitUntil([&] { return comboboxTexts().size() == shown.size(); }));
    EXPECT_EQ(comboboxTexts(), shown);
}

TEST_F(ConsoleFaults, ARememberedSignInTheStoreDoesNotKeepIsToldOnce)
{
    find<QCheckBox>(QStringLiteral("rememberMe"))->setChecked(true);
    storage.store->failuresLeft = 1000;
    ASSERT_NO_FATAL_FAILURE(signInAsSite());
    ASSERT_TRUE(
        waitUntil([&] { return notifications.keys().contains(QStringLiteral("notifications.error.remember_me")); }));
    processEvents(5);
    EXPECT_EQ(notifications.keys(), QStringList{QStringLiteral("notifications.error.remember_me")});
    EXPECT_FALSE(storage.store->values.contains(QStringLiteral("login_preferences")));
}

} // namespace
} // namespace halix::test
