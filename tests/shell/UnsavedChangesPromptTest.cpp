// Unsaved edits are asked about before sign-out, opening another site and closing the
// window; the menu shows that there are some.
#include "ShellFixture.h"

#include "controllers/AccountConfigController.h"
#include "controllers/UnsavedChangesController.h"
#include "support/RunTask.h"
#include "support/ScriptedUnsavedDialog.h"

#include "components/OrvoDialog.h"

#include <QAbstractButton>

using namespace halix;
using namespace halix::test;

namespace {

// The way of leaving the site; it picks both how SetUp signs in and what the test triggers.
enum class Step { signOut, otherSite, close };

struct PromptCase
{
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    Step step;
    UnsavedChoice choice;
    bool goesOn; // the step happens
    // Requests to the save path expected over the whole test.
    int saves;
};

class UnsavedPrompt : public ShellTest, public testing::WithParamInterface<PromptCase>
{
protected:
    // Opening another site needs the company's token, so that case signs in as the company and
    // picks a site; the other two sign in to the site directly. The macro around the company
    // sign-in is needed because a failed ASSERT in a called function leaves only that function.
    void SetUp() override
    {
        ShellTest::SetUp();
        start();
        if (GetParam().step == Step::otherSite) {
            ASSERT_NO_FATAL_FAILURE(signInAsCompany());
            openSite();
        } else {
            signInAsSite();
        }
        processEvents();
    }
    // Runs once in SetUp, before any edit, and again as the step under test. Both calls pick the
    // same sample site, so the number of configuration loads, not the site's identity, tells
    // whether the second one happened. After a "stay" answer the first site is still signed in and
    // the wait ends at once.
    void openSite()
    {
        runTask(login().pickSiteAndInitPbx(login().companyState()->token, QString::fromLatin1(sample::kSiteSandbox)));
        ASSERT_TRUE(waitUntil([&] { return login().isSiteLoggedIn() && !login().isSigningIn(); }));
    }
    AccountConfigController& store() { return container.get(accountConfigControllerProvider); }
    // Looked up anew on each call, so no pointer is kept to a widget the menu might replace.
    QWidget* indicator() { return menu()->findChild<QWidget*>(QStringLiteral("unsavedIndicator")); }
    QString configPath() const { return FakeOperator::apiPath(QStringLiteral("pbx/getPbxConfig/0")); }
    QString savePath() const { return FakeOperator::apiPath(QStringLiteral("pbx/savePbxConfig")); }
};

} // namespace

TEST_P(UnsavedPrompt, AsksAndActsOnTheAnswer)
{
    const PromptCase& c = GetParam();
    // Shared with the controller, so the test can still read `asked` after the step. It must be in
    // place before the step, or the real prompt would be used.
    auto dialog = std::make_shared<ScriptedUnsavedDialog>(c.choice);
    container.get(unsavedChangesControllerProvider).set(dialog);

    ASSERT_TRUE(indicator());
    EXPECT_TRUE(indicator()->isHidden());
    // The edit is made on a copy and stored as a new document, which leaves the loaded one as it
    // was and makes the store see a change.
    auto edited = std::make_shared<models::AccountConfig>(*store().value());
    edited->context = QStringLiteral("edited");
    store().setValue(edited);
    processEvents();
    ASSERT_TRUE(indicator());
    EXPECT_FALSE(indicator()->isHidden());

    // Signing in may already have loaded the configuration, so only the difference from here
    // counts.
    const int loadsBefore = int(server.requestsTo(configPath()).size());
    switch (c.step) {
    case Step::signOut: {
        QWidget* box = menu()->findChild<QWidget*>(QStringLiteral("logoutButton"));
        // The name belongs to a box; the clickable button is a child inside it.
        ASSERT_TRUE(box && box->findChild<QAbstractButton*>());
        box->findChild<QAbstractButton*>()->click();
        ASSERT_TRUE(waitUntil([&] { return dialog->asked == 1; }));
        processEvents();
        // With `goesOn` true this waits for the sign-out. With "stay" the site is signed in
        // already and the wait passes at once, so the events are processed first to let an
        // unwanted sign-out show.
        ASSERT_TRUE(waitUntil([&] { return login().isSiteLoggedIn() != c.goesOn; }));
        break;
    }
    case Step::otherSite:
        // The task is run to its end, answer included, so there is no separate wait for the
        // question here. Going on gives exactly one new load, staying gives none.
        openSite();
        processEvents();
        EXPECT_EQ(int(server.requestsTo(configPath()).size()) - loadsBefore, c.goesOn ? 1 : 0);
        break;
    case Step::close:
        app->close();
        ASSERT_TRUE(waitUntil([&] { return dialog->asked == 1; }));
        // The window's visibility decides, not what `close` returned: hidden when the step goes
        // on, still visible after "stay".
        ASSERT_TRUE(waitUntil([&] { return app->isVisible() != c.goesOn; }));
        break;
    }
    // Exactly once, which also catches a second question asked after the waits above had passed.
    EXPECT_EQ(dialog->asked, 1);
    EXPECT_EQ(int(server.requestsTo(savePath()).size()), c.saves);
    if (!c.goesOn) {
        EXPECT_EQ(store().value()->context, QStringLiteral("edited")); // the edits stay
    }
}

// Each step meets each answer: "save" goes on with one save request, "discard" goes on with none,
// and "stay" stops the step with none.
INSTANTIATE_TEST_SUITE_P(Table, UnsavedPrompt,
                         testing::Values(PromptCase{"sign_out_save", Step::signOut, UnsavedChoice::save, true, 1},
                                         PromptCase{"sign_out_discard", Step::signOut, UnsavedChoice::discard, true, 0},
                                         PromptCase{"sign_out_stay", Step::signOut, UnsavedChoice::stay, false, 0},
                                         PromptCase{"other_site_save", Step::otherSite, UnsavedChoice::save, true, 1},
                                         PromptCase{"other_site_discard", Step::otherSite, UnsavedChoice::discard, true,
                                                    0},
                                         PromptCase{"other_site_stay", Step::otherSite, UnsavedChoice::stay, false, 0},
                                         PromptCase{"close_save", Step::close, UnsavedChoice::save, true, 1},
                                         PromptCase{"close_discard", Step::close, UnsavedChoice::discard, true, 0},
                                         PromptCase{"close_stay", Step::close, UnsavedChoice::stay, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without edits nothing is asked and the window closes at once.
TEST_F(ShellTest, WithoutEditsClosingAsksNothing)
{
    start();
    signInAsSite();
    // Scripted to "stay" on purpose: if the prompt were asked by mistake, the window would remain
    // open and the close check would fail as well.
    auto dialog = std::make_shared<ScriptedUnsavedDialog>(UnsavedChoice::stay);
    container.get(unsavedChangesControllerProvider).set(dialog);
    EXPECT_TRUE(app->close());
    EXPECT_EQ(dialog->asked, 0);
}

// The real dialog, the kit's confirmation: its three buttons, its cross and Escape give the
// answers.
TEST_F(ShellTest, TheDialogsButtonsGiveTheThreeAnswers)
{
    start();
    struct Answer
    {
        const char* name;
        std::function<void(ui::ConfirmationDialog*)> act;
        UnsavedChoice expected;
    };
    // Builds the action for a named button. A failed ASSERT inside it ends only the inner lambda;
    // the test then goes on and stops at the wait for the outcome, which never comes.
    const auto tap = [](const char* button) {
        return [button](ui::ConfirmationDialog* dialog) {
            auto* shown = dialog->findChild<QAbstractButton*>(QString::fromLatin1(button));
            ASSERT_TRUE(shown && shown->isVisible() && shown->isEnabled()) << button;
            QTest::mouseClick(shown, Qt::LeftButton);
        };
    };
    const Answer answers[] = {
        {"save", tap("unsavedSave"), UnsavedChoice::save},
        {"discard", tap("unsavedDiscard"), UnsavedChoice::discard},
        {"stay", tap("unsavedStay"), UnsavedChoice::stay},
        {"cross", [](ui::ConfirmationDialog* dialog) { QTest::mouseClick(dialog->closeButton(), Qt::LeftButton); },
         UnsavedChoice::stay},
        {"escape", [](ui::ConfirmationDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); },
         UnsavedChoice::stay},
    };
    for (const Answer& answer : answers) {
        const auto prompt = container.get(unsavedChangesControllerProvider).get();
        ASSERT_TRUE(prompt);
        // Held by shared pointer so that the pending capture still has somewhere to write if a
        // failed ASSERT ends the test early.
        auto outcome = std::make_shared<test::detail::TaskOutcome<UnsavedChoice>>();
        // The question stays pending while the test goes on, which is what lets it press a button
        // in the open dialog.
        test::detail::capture(prompt->ask(), outcome);
        ui::ConfirmationDialog* dialog = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            // A closed dialog from an earlier round may still be a child of the window, so only a
            // visible one counts.
            for (auto* shown : app->findChildren<ui::ConfirmationDialog*>(QStringLiteral("unsavedChangesDialog")))
                if (shown->isVisible())
                    dialog = shown;
            return dialog != nullptr;
        })) << answer.name;
        answer.act(dialog);
        ASSERT_TRUE(waitUntil([&] { return outcome->done; })) << answer.name;
        EXPECT_EQ(*outcome->value, answer.expected) << answer.name;
        processEvents();
    }
}

// In every language the prompt gives each button the room of its text inside the dialog, and
// buttons side by side stand the actions' padding apart.
TEST_F(ShellTest, ThePromptsButtonsStandWholeAndApartInEveryLanguage)
{
    start();
    for (Language language : interfaceLanguages()) {
        // Set before the prompt is asked, so that the dialog is built with this language's texts.
        setLanguage(language);
        const std::string shown = languageName(language).toStdString();
        const auto prompt = container.get(unsavedChangesControllerProvider).get();
        ASSERT_TRUE(prompt);
        auto outcome = std::make_shared<test::detail::TaskOutcome<UnsavedChoice>>();
        test::detail::capture(prompt->ask(), outcome);
        ui::ConfirmationDialog* dialog = waitForModal<ui::ConfirmationDialog>();
        ASSERT_TRUE(dialog) << shown;
        processEvents();
        QList<QRect> buttons;
        // Listed in their expected order from left to right; the gap check below compares
        // neighbours and relies on it.
        for (const char* name : {"unsavedStay", "unsavedDiscard", "unsavedSave"}) {
            auto* button = dialog->findChild<QAbstractButton*>(QString::fromLatin1(name));
            ASSERT_TRUE(button && button->isVisible()) << name;
            EXPECT_GE(button->width(), button->sizeHint().width()) << shown << " " << name;
            // Moved into the dialog's coordinates, so that buttons with different parents can be
            // compared with the dialog and with each other.
            const QRect placed(button->mapTo(dialog, QPoint(0, 0)), button->size());
            EXPECT_TRUE(dialog->rect().contains(placed)) << shown << " " << name;
            buttons.append(placed);
        }
        for (qsizetype i = 1; i < buttons.size(); ++i) {
            const QRect& left = buttons[i - 1];
            const QRect& right = buttons[i];
            if (right.top() > left.bottom())
                continue; // on the next row
            // QRect's right edge is its last pixel, hence the extra 1: a button at 0 with width
            // 100 has its right edge at 99, and a neighbour starting at 112 leaves 112 - 99 - 1 =
            // 12 pixels.
            EXPECT_GE(right.left() - left.right() - 1, ui::ConfirmationDialog::kActionPadding) << shown << " " << i;
        }
        // Ends this question before the next language opens its own dialog.
        QTest::keyClick(dialog, Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return outcome->done; })) << shown;
        processEvents();
    }
}
