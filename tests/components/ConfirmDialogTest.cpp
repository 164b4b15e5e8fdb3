/*
 * Opens confirmation dialogs over a throwaway parent window and checks what they show, when their
 * action runs and when they close. The dialog is held through a QPointer, since a closed one is
 * deleted later by the event loop; tests that close it wait for that pointer to turn null. With
 * open(), the bool returned by a callback decides whether the dialog closes. With openAsync(), a
 * coroutine stays suspended until the test opens a Gate, which leaves time to tap or close in
 * between.
 */
#include "WidgetTestSupport.h"

#include "components/Buttons.h"
#include "components/IconPainter.h"
#include "components/dialogs/ConfirmDialog.h"
#include "i18n/Translation.h"
#include "support/ConsoleCapture.h"
#include "support/NextTimeout.h"
#include "utils/Tasks.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>

#include <stdexcept>

namespace halix::ui {
namespace {

using halix::test::waitUntil;

// Compares the exact string a label was given, markup included, and searches nested children too.
bool showsText(QWidget* dialog, const QString& text)
{
    for (QLabel* label : dialog->findChildren<QLabel*>())
        if (label->text() == text)
            return true;
    return false;
}

// Returns null for several action buttons as well as for none, so a test that gets one also knows
// it is the only one.
LabeledActionButton* actionOf(QWidget* dialog)
{
    const auto actions = dialog->findChildren<LabeledActionButton*>();
    return actions.size() == 1 ? actions.front() : nullptr;
}

TEST(ConfirmDialog, ShowsTheLookItWasGiven)
{
    test::EnglishTable table;
    const QString message = QStringLiteral("<b>Remove</b> it?");
    ConfirmDialog::Options custom;
    custom.title = QStringLiteral("Title");
    custom.message = message;
    custom.actionKey = QStringLiteral("shared.validate");
    custom.icon = SVGIcon::lock_rotation;
    // The custom case below still expects colors::primary for the bar, so this colour must not
    // reach barColor().
    custom.actionColor = color(colors::success);
    custom.objectName = QStringLiteral("customDialog");
    custom.actionObjectName = QStringLiteral("customAction");
    struct Case
    {
        const char* name;
        ConfirmDialog::Options options;
        QString title;
        QString message;
        QString action;
        QColor bar;
        SVGIcon icon;
    };
    const Case cases[] = {
        {"deletion", ConfirmDialog::deletion(message), getTranslation(QStringLiteral("shared.deletion")), message,
         getTranslation(QStringLiteral("shared.delete")), color(colors::error), SVGIcon::trash},
        {"reset", ConfirmDialog::reset(QStringLiteral("SIP"), SVGIcon::refresh),
         getTranslation(QStringLiteral("shared.reset")),
         getTranslation(QStringLiteral("shared.confirm_reset")) + QStringLiteral(" \"SIP\""),
         getTranslation(QStringLiteral("shared.validate")), color(colors::primary), SVGIcon::refresh},
        {"custom", custom, QStringLiteral("Title"), message, getTranslation(QStringLiteral("shared.validate")),
         color(colors::primary), SVGIcon::lock_rotation},
    };
    for (const Case& c : cases) {
        QWidget window;
        QPointer<ConfirmationDialog> dialog = ConfirmDialog::open(c.options, &window, [] { return true; });
        ASSERT_TRUE(dialog) << c.name;
        EXPECT_TRUE(dialog->isVisible()) << c.name << ": opened at once";
        EXPECT_TRUE(dialog->testAttribute(Qt::WA_DeleteOnClose)) << c.name;
        EXPECT_EQ(dialog->parentWidget(), &window) << c.name;
        EXPECT_TRUE(showsText(dialog, c.title)) << c.name;
        EXPECT_TRUE(showsText(dialog, c.message)) << c.name;
        EXPECT_EQ(dialog->barColor(), c.bar) << c.name;
        const auto icons = dialog->findChildren<IconLabel*>();
        ASSERT_EQ(icons.size(), 1) << c.name;
        EXPECT_EQ(icons.front()->icon(), c.icon) << c.name;
        LabeledActionButton* action = actionOf(dialog);
        ASSERT_TRUE(action) << c.name;
        EXPECT_EQ(action->text(), c.action) << c.name;
        EXPECT_TRUE(action->isEnabled()) << c.name;
        EXPECT_EQ(dialog->objectName(), c.options.objectName) << c.name;
        EXPECT_EQ(action->objectName(), c.options.actionObjectName) << c.name;
        // Deletes at once, without waiting for the event loop, so the dialog is gone before its
        // parent on the stack.
        delete dialog.data();
    }
}

TEST(ConfirmDialog, ContentTakesThePlaceOfTheMessage)
{
    test::EnglishTable table;
    ConfirmDialog::Options options = ConfirmDialog::deletion(QStringLiteral("the message"));
    // Created without a parent: the isAncestorOf check below shows that the dialog adopted it, and
    // Qt then deletes it with the dialog.
    auto* content = new QLabel(QStringLiteral("the usage list"));
    options.content = content;
    QWidget window;
    QPointer<ConfirmationDialog> dialog = ConfirmDialog::open(options, &window, [] { return true; });
    EXPECT_TRUE(showsText(dialog, QStringLiteral("the usage list")));
    EXPECT_FALSE(showsText(dialog, QStringLiteral("the message")));
    EXPECT_TRUE(dialog->isAncestorOf(content));
}

TEST(ConfirmDialog, ClosesWhenTheActionTookEffectAndStaysOtherwise)
{
    test::EnglishTable table;
    for (const bool tookEffect : {true, false}) {
        QWidget window;
        int runs = 0;
        QPointer<ConfirmationDialog> dialog =
            ConfirmDialog::open(ConfirmDialog::deletion(QStringLiteral("m")), &window, [&] {
                ++runs;
                return tookEffect;
            });
        int finished = 0;
        // Connected before the click, since a successful action must finish the dialog inside
        // click() itself; only the deletion comes later.
        QObject::connect(dialog, &QDialog::finished, &window, [&] { ++finished; });
        actionOf(dialog)->click();
        EXPECT_EQ(runs, 1) << tookEffect;
        if (tookEffect) {
            EXPECT_EQ(finished, 1);
            EXPECT_TRUE(waitUntil([&] { return dialog.isNull(); })) << "deleted once closed";
            continue;
        }
        EXPECT_EQ(finished, 0);
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(dialog->isVisible());
        actionOf(dialog)->click();
        EXPECT_EQ(runs, 2) << "each tap tries again";
        dialog->closeButton()->click();
        EXPECT_EQ(runs, 2) << "the close button runs nothing";
        EXPECT_TRUE(waitUntil([&] { return dialog.isNull(); }));
    }
}

// An action that takes time: it waits for the gate to open, then answers or fails.
struct Gate
{
    QTimer timer;
    int started = 0;
    bool answer = false;
    bool fail = false;

    Gate() { timer.setSingleShot(true); }
    // Stores the outcome before starting the timer, as passGate reads it after waking. The zero
    // interval fires from the event loop, so the action does not resume inside open().
    void open(bool withAnswer, bool failing)
    {
        answer = withAnswer;
        fail = failing;
        timer.start(0);
    }
};

// Counts the start before suspending, so started is already 1 when click() returns. It keeps a raw
// pointer, so the Gate must outlive the coroutine.
QCoro::Task<bool> passGate(Gate* gate)
{
    ++gate->started;
    co_await halix::test::nextTimeout(&gate->timer);
    if (gate->fail)
        throw std::runtime_error("refused");
    co_return gate->answer;
}

TEST(ConfirmDialog, SlowActionRunsOnceAtATimeAndClosesOnlyOnSuccess)
{
    test::EnglishTable table;
    halix::test::ConsoleCapture console;
    struct Case
    {
        const char* name;
        bool answer;
        bool fail;
    };
    // The failed case also sets answer to true, but passGate throws before returning it, so the
    // exception alone must keep the dialog open. It comes last, so its log line cannot be present
    // when the refused case checks that there is none.
    const Case cases[] = {{"done", true, false}, {"refused", false, false}, {"failed", true, true}};
    for (const Case& c : cases) {
        QWidget window;
        Gate gate;
        QPointer<ConfirmationDialog> dialog = ConfirmDialog::openAsync(ConfirmDialog::deletion(QStringLiteral("m")),
                                                                       &window, [&gate] { return passGate(&gate); });
        QPointer<LabeledActionButton> action = actionOf(dialog);
        action->click();
        EXPECT_EQ(gate.started, 1) << c.name;
        EXPECT_FALSE(action->isEnabled()) << c.name << ": disabled while it runs";
        action->click();
        // A disabled button ignores click(); emitting the signal directly reaches the connected
        // handlers whatever the button's state, and the count must still stay at 1.
        Q_EMIT action->tapped();
        EXPECT_EQ(gate.started, 1) << c.name << ": a second tap starts nothing";

        gate.open(c.answer, c.fail);
        if (c.answer && !c.fail) {
            EXPECT_TRUE(waitUntil([&] { return dialog.isNull(); })) << c.name;
            continue;
        }
        // Also stops if the button has vanished, so a dialog closed by mistake is reported by the
        // assertion below.
        waitUntil([&] { return !action || action->isEnabled(); });
        ASSERT_TRUE(dialog) << c.name << ": the dialog stays open";
        EXPECT_TRUE(action->isEnabled()) << c.name << ": the action comes back";
        const QStringList lines = console.lines();
        EXPECT_EQ(lines.contains(QStringLiteral("ConfirmDialog action error : refused")), c.fail) << c.name;
        EXPECT_TRUE(dialog->isVisible()) << c.name;
        action->click();
        EXPECT_EQ(gate.started, 2) << c.name << ": and may be tried again";
        gate.open(true, false);
        EXPECT_TRUE(waitUntil([&] { return dialog.isNull(); })) << c.name;
    }
}

TEST(ConfirmDialog, ClosingWhileTheActionRunsEndsItsEffects)
{
    test::EnglishTable table;
    QWidget window;
    Gate gate;
    QPointer<ConfirmationDialog> dialog = ConfirmDialog::openAsync(ConfirmDialog::deletion(QStringLiteral("m")),
                                                                   &window, [&gate] { return passGate(&gate); });
    actionOf(dialog)->click();
    ASSERT_EQ(gate.started, 1);
    dialog->closeButton()->click();
    // The dialog must be gone before the gate opens, so that the true answer arrives with nothing
    // left to close.
    ASSERT_TRUE(waitUntil([&] { return dialog.isNull(); }));
    gate.open(true, false);
    // This wait also keeps gate alive until the coroutine pointing to it has ended.
    EXPECT_TRUE(waitUntil([] { return detachedTasksRunning() == 0; }));
    EXPECT_EQ(gate.started, 1);
}

} // namespace
} // namespace halix::ui
