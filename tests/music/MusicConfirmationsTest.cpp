// The removal confirmations close on a click beside them, without running their action and
// without the click reaching what lies beside; a click inside keeps them open. A kit
// confirmation that was not made so keeps closing by its close button only.
#include "components/OrvoDialog.h"
#include "components/dialogs/ConfirmDialog.h"
#include "components/music/WidgetMusicDialogs.h"
#include "support/EnglishTable.h"
#include "support/RunTask.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace halix::test {
namespace {

struct Case
{
    // Becomes the suffix of the test's name, so it may hold only letters, digits and underscores,
    // and must differ from the other rows.
    const char* name;
    // Opens the confirmation over `parent`; `confirm` is its action.
    std::function<QCoro::Task<>(QWidget* parent, std::function<QCoro::Task<bool>()> confirm)> open;
    bool closesOnClickBeside;
};

// Stands in for the removal itself: it counts the call and reports success. The counter is passed
// as a pointer and must outlive the coroutine.
QCoro::Task<bool> countRun(int* runs)
{
    ++*runs;
    co_return true;
}

// A file in use gets one section with one entry; otherwise the usage stays empty. These are the
// two forms of the music confirmation under test.
MusicRemovalPrompt prompt(bool inUse)
{
    MusicRemovalPrompt prompt{models::OrvoMusic{1, QStringLiteral("welcome.mp3"), 2}, {}};
    if (inUse)
        prompt.usage.sections = {{QStringLiteral("global"), {QStringLiteral("Hold music")}}};
    return prompt;
}

QCoro::Task<> confirmMusic(QWidget* parent, bool inUse, std::function<QCoro::Task<bool>()> confirm)
{
    // The dialogs object lives in the coroutine's frame, so it stays alive until the awaited
    // confirmation has ended.
    ui::WidgetMusicDialogs dialogs(parent);
    auto asking = dialogs.confirmRemoval(prompt(inUse), std::move(confirm));
    co_await std::move(asking);
}

QCoro::Task<> confirmPageDeletion(QWidget* parent, std::function<QCoro::Task<bool>()> confirm)
{
    auto asking = ui::ConfirmDialog::askAsync(ui::ConfirmDialog::deletion(QStringLiteral("Delete Device1")), parent,
                                              std::move(confirm));
    co_await std::move(asking);
}

const Case kCases[] = {
    {"plain_music_confirmation",
     [](QWidget* parent, auto confirm) { return confirmMusic(parent, false, std::move(confirm)); }, true},
    {"music_usage_confirmation",
     [](QWidget* parent, auto confirm) { return confirmMusic(parent, true, std::move(confirm)); }, true},
    {"page_deletion_confirmation",
     [](QWidget* parent, auto confirm) { return confirmPageDeletion(parent, std::move(confirm)); }, false},
};

class ClickBeside : public testing::TestWithParam<Case>
{
protected:
    EnglishTable english;
};

TEST_P(ClickBeside, ClosesOnlyTheDialogsMadeSoAndRunsNothing)
{
    QWidget window;
    window.setGeometry(0, 0, 800, 600);
    auto* beside = new QPushButton(QStringLiteral("beside"), &window);
    beside->setGeometry(10, 10, 100, 40);
    int besideClicks = 0;
    QObject::connect(beside, &QPushButton::clicked, [&] { ++besideClicks; });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    int runs = 0;
    std::function<QCoro::Task<bool>()> confirm = [&runs] { return countRun(&runs); };
    auto outcome = std::make_shared<detail::TaskOutcome<void>>();
    // Starts the coroutine without waiting for it, so the test can go on to click while the dialog
    // is open. The shared outcome tells later whether the coroutine has finished.
    detail::capture(GetParam().open(&window, confirm), outcome);
    ui::ConfirmationDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        dialog = window.findChild<ui::ConfirmationDialog*>();
        return dialog && dialog->isVisible();
    }));
    // The dialog may be deleted when it closes. The QPointer then becomes null, so the checks
    // below never touch a dead object.
    QPointer<ui::ConfirmationDialog> guard(dialog);
    // A precondition of the click beside: if the dialog covered the button, that click would land
    // inside it and prove nothing.
    ASSERT_FALSE(dialog->geometry().contains(beside->mapToGlobal(beside->rect().center())));

    QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, {}, QPoint(dialog->width() / 2, 80));
    processEvents();
    ASSERT_TRUE(guard && guard->isVisible()) << "a click inside keeps it open";

    // The click goes to the window, not to the dialog, at the middle of the button: 100 by 40 at
    // (10, 10) gives (59, 29). If it were let through, the button's counter would rise.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, beside->geometry().center());
    processEvents();
    // Deleted and hidden both count as closed.
    EXPECT_EQ(!guard || !guard->isVisible(), GetParam().closesOnClickBeside);
    EXPECT_EQ(outcome->done, GetParam().closesOnClickBeside) << "the owner is told it was dismissed";
    EXPECT_EQ(runs, 0) << "nothing runs";
    EXPECT_EQ(besideClicks, 0) << "the click goes no further";

    // The page deletion confirmation is still open at this point. It is closed by its button so
    // that its coroutine ends while the window and the counter it refers to still exist.
    if (guard && guard->isVisible())
        guard->closeButton()->click();
    ASSERT_TRUE(waitUntil([&] { return outcome->done; }));
    EXPECT_EQ(runs, 0);
}

INSTANTIATE_TEST_SUITE_P(Confirmations, ClickBeside, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace halix::test
