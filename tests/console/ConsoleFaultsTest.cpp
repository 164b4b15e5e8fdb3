// Smaller faults of the assembled console, each through the real main window: the add-company
// dialog's focus and Enter, and a remembered sign-in that the secure store does not keep.
#include "shell/ShellFixture.h"

#include "components/Buttons.h"
#include "components/OrvoCombobox.h"
#include "components/OrvoTextField.h"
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
};

TEST_F(ConsoleFaults, TheAddCompanyDialogStartsInItsLabelAndEnterElsewhereCreatesOnlyWithALabel)
{
    ASSERT_NO_FATAL_FAILURE(signInAsCompany());
    ASSERT_TRUE(tapMenuLine(QStringLiteral("shared.company")));
    ASSERT_TRUE(waitFor([&] { return shownPageId() == ui::TreePage::kPageId; }, "the company tree"));
    QWidget* add = nullptr;
    ASSERT_TRUE(waitFor([&] { return (add = find<QWidget>(QStringLiteral("addButton"))) && add->isVisible(); },
                        "the tree's Add"));
    ASSERT_TRUE(waitForSettled("the company tree loaded"));
    QTest::mouseClick(add, Qt::LeftButton);
    auto* dialog = waitForModal<ui::AddCompanyDialog>();
    ASSERT_TRUE(dialog) << "no dialog to add a company";
    QLineEdit* label = dialog->labelField()->lineEdit();
    ASSERT_TRUE(waitFor([&] { return label->hasFocus(); }, "the focus in the label"));

    // Enter on the validate button's side with no label: the dialog stays, back in its label.
    dialog->validateButton()->setFocus();
    QTest::keyClick(dialog, Qt::Key_Return);
    processEvents();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(label->hasFocus());
    EXPECT_TRUE(server.requestsTo(FakeOperator::apiPath(QStringLiteral("admin/createChild"))).isEmpty());

    // With a label, Enter on the same side creates the node.
    QTest::keyClicks(label, QStringLiteral("Agence Nantes"));
    ASSERT_TRUE(waitFor([&] { return dialog->validateButton()->isEnabled(); }, "the validate button enabled"));
    dialog->validateButton()->setFocus();
    ASSERT_TRUE(waitFor([&] { return dialog->validateButton()->hasFocus(); }, "the focus on the validate button"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // A site or a company, whichever the dialog offers first.
    const auto created = [&] {
        for (const FakeRequest& request : server.requests())
            if (request.path.startsWith(FakeOperator::apiPath(QStringLiteral("admin/create"))))
                return true;
        return false;
    };
    EXPECT_TRUE(waitFor(created, "the creation that Enter with a label sends"));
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

// A language change shows the open page's choices in the new language at once: the same texts
// as the page opened anew in that language.
TEST_F(ConsoleFaults, ALanguageChangeRetranslatesTheOpenPagesChoices)
{
    ASSERT_NO_FATAL_FAILURE(signInAsSite());
    const auto choices = [&] {
        QStringList texts;
        processEvents(5);
        for (ui::ComboboxField* field : app->pageWidget()->findChildren<ui::ComboboxField*>())
            texts.append(field->shownText());
        return texts;
    };
    for (const char* page : {"global"}) {
        Localization::instance().setLanguage(QStringLiteral("en"));
        ASSERT_TRUE(tapMenuLine(QString::fromLatin1(page)));
        ASSERT_TRUE(waitUntil([&] { return app->pageWidget() != nullptr; }));
        const QStringList english = choices();
        ASSERT_FALSE(english.isEmpty()) << page;

        Localization::instance().setLanguage(QStringLiteral("fr"));
        const QStringList changed = choices();
        EXPECT_NE(changed, english) << page;
        // Left and opened again in French.
        ASSERT_TRUE(tapMenuLine(QStringLiteral("contacts")));
        ASSERT_TRUE(tapMenuLine(QString::fromLatin1(page)));
        EXPECT_EQ(choices(), changed) << page;
    }
}

} // namespace
} // namespace halix::test
