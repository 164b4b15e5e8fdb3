// The buttons that ask first: the answer applies to the module as it is when it comes, to the
// row that asked while it still holds what it showed; a cancelled dialog changes nothing.

#include "FormFixture.h"

#include "dialplan/FakeSelection.h"
#include "models/dialplan/module/conditional/ConditionalModules.h"
#include "state/Container.h"
#include "support/ConsoleCapture.h"
#include "support/EnglishTable.h"
#include "support/HostileFiles.h"
#include "support/NotificationRecorder.h"
#include "support/RunTask.h"
#include "utils/dialplan/ModuleFormActionRunner.h"
#include "utils/dialplan/ScriptedModuleFormDialogs.h"

#include <QTemporaryDir>

namespace halix::test {
namespace {

// One module in a selected dialplan, its scripted dialogs and the runner pressing its form.
struct Bench
{
    // Members are built in declaration order, not in the order of this list: container, selection
    // and dialogs exist before the runner that receives them. The script is shared so that a test
    // can still read its prompts after a press. The counter is set to 0 after the runner is built,
    // so only later callbacks count.
    explicit Bench(const char* module, QStringList answers = {})
        : selection{DialplanModule::fromJson(parseText(module))},
          dialogs(std::make_shared<ScriptedModuleFormDialogs>(std::move(answers))),
          runner(container, selection, dialogs, [this] { ++refreshes; })
    {
        context = fixtureContext();
    }

    // Looks the module up afresh on each call, so after a press it returns the updated one. The
    // dialplan must still hold a module: first() on an empty list is invalid.
    ModulePtr module() const { return selection.dialplan->modules.first(); }
    // A wrong T throws std::bad_cast. The reference points into the module held by the dialplan,
    // so take it after the press and drop it before the next one, which may replace that module.
    template <class T> const T& as() const { return dynamic_cast<const T&>(*module()); }
    // The module's JSON under `key`.
    std::string list(const char* key) const { return json::dump(module()->toJson()[key]).toStdString(); }

    // Builds the form from the current module and runs the whole action, dialogs included, before
    // it returns. Checks can follow at once.
    void press(const QString& id)
    {
        // One pointer serves both the form and the module given to the runner, and keeps that
        // state alive when whileOpen swaps the module in the dialplan.
        const ModulePtr shown = module();
        runTask(runner.press(shown->getConfig(context), shown, id));
    }

    // Replaces the module while a dialog is open.
    void whileOpen(std::function<ModulePtr(const DialplanModule&)> change)
    {
        // The hook takes the module when the dialog runs it, not when it is installed. A null
        // result means no edit. An edit goes through updateModule and so counts in
        // selection.updates, which a test must allow for.
        dialogs->whileOpen = [this, change] {
            if (ModulePtr changed = change(*module()))
                selection.updateModule(changed);
        };
    }

    // Keep container, selection and dialogs above the runner: they must be built before it, and
    // they are then destroyed after it.
    state::Container container;
    ModuleFormContext context;
    FakeSelection selection;
    std::shared_ptr<ScriptedModuleFormDialogs> dialogs;
    ModuleFormActionRunner runner;
    // Raised by the callback handed to the runner.
    int refreshes = 0;
    NotificationRecorder notifications{container};
    ConsoleCapture console;
    // The import tests compare wording, such as the title "Select a file (.csv)", so the texts
    // must not depend on the machine's language.
    EnglishTable english;
};

// Sends the expected text through the same parser and writer as the module's JSON, so spacing in a
// literal does not matter while the order of array entries does.
std::string dump(const char* text)
{
    return json::dump(parseText(text)).toStdString();
}

// Rows 0 and 1 share the key "a" and differ in value only: finding a row by its key would hit the
// wrong one or both.
#define ARAI                                                                                                           \
    R"({"ModuleType":"AdvancedRAI","name":"A","AllChoix":[{"Key":"a","Value":"x"},{"Key":"a","Value":"y"},{"Key":"b","Value":"z"}]})"

TEST(ModuleFormDeletion, ConfirmedRemovesThatRowOnly)
{
    Bench bench(ARAI, {"yes"});
    // Positions count from 0: this is a/y, the second of the two rows with key "a".
    bench.press(QStringLiteral("allChoices[1].delete"));
    EXPECT_EQ(bench.list("AllChoix"), dump(R"([{"Key":"a","Value":"x"},{"Key":"b","Value":"z"}])"));
    EXPECT_EQ(bench.notifications.keys(), QStringList{"notifications.success.delete"});
    // One confirmed deletion refreshes once.
    EXPECT_EQ(bench.refreshes, 1);
    // Stops here if no prompt was recorded, since first() below needs one.
    ASSERT_EQ(bench.dialogs->prompts.size(), 1);
    const ConfirmationPrompt& prompt = bench.dialogs->prompts.first();
    EXPECT_EQ(prompt.title, FormText::key(QStringLiteral("shared.deletion")));
    // The second argument is the key of the pressed row with a leading space, ready to be put
    // behind the sentence.
    EXPECT_EQ(prompt.message, FormText::key(QStringLiteral("shared.confirm_delete_of"), QStringLiteral(" a")));
    EXPECT_EQ(prompt.actionKey, QStringLiteral("shared.delete"));
    EXPECT_EQ(prompt.icon, SVGIcon::trash);
}

TEST(ModuleFormDeletion, ClosedChangesNothing)
{
    // A refusal and a script without any answer must end alike.
    for (const QStringList& answers : {QStringList{"no"}, QStringList{}}) {
        Bench bench(ARAI, answers);
        bench.press(QStringLiteral("allChoices[1].delete"));
        // Stricter than comparing the list: an update that wrote back an equal module would fail
        // here too.
        EXPECT_EQ(bench.selection.updates.size(), 0);
        EXPECT_TRUE(bench.notifications.keys().isEmpty());
    }
}

TEST(ModuleFormDeletion, RowChangedWhileOpenShowsTheDeleteErrorAndStaysOpen)
{
    // The first press fails; the dialog stays open and takes the second answer, which fails
    // again, then closes.
    Bench bench(ARAI, {"yes", "yes"});
    // Removing a/x moves a/y to position 0. The row that asked still exists, but the deletion does
    // not go looking for it: it compares what is now at position 1 and refuses.
    bench.whileOpen([](const DialplanModule& m) {
        return copyWith(dynamic_cast<const AdvancedRAIModule&>(m),
                        [](AdvancedRAIModule& c) { c.allChoices.removeFirst(); });
    });
    bench.press(QStringLiteral("allChoices[1].delete"));
    // Row 1 now holds b/z, which the dialog did not show: kept.
    EXPECT_EQ(bench.list("AllChoix"), dump(R"([{"Key":"a","Value":"y"},{"Key":"b","Value":"z"}])"));
    // One error for each "yes". The list above lost a single entry, so the edit ran once although
    // two answers were taken.
    EXPECT_EQ(bench.notifications.keys(), (QStringList{"notifications.error.delete", "notifications.error.delete"}));
}

TEST(ModuleFormDeletion, ModuleGoneWhileOpenChangesNothing)
{
    Bench bench(ARAI, {"yes"});
    // Set directly because Bench::whileOpen can only replace a module, not remove it. Clearing the
    // list bypasses updateModule, so the count below stays at 0. bench.module() must not be called
    // after this.
    bench.dialogs->whileOpen = [&bench] { bench.selection.dialplan->modules.clear(); };
    bench.press(QStringLiteral("allChoices[0].delete"));
    EXPECT_EQ(bench.selection.updates.size(), 0);
    // Unlike a changed row, a vanished module gives no error message.
    EXPECT_TRUE(bench.notifications.keys().isEmpty());
}

TEST(ModuleFormDeletion, RepeatedApiVariableDeletesThatRowInDanger)
{
    // Both variables have the content ${EXTEN}, so only the position tells which one to delete.
    Bench bench(
        R"({"ModuleType":"OutboundAPI","name":"O","AllVars":[{"VarName":"a","Content":"${EXTEN}"},{"VarName":"b","Content":"${EXTEN}"}]})",
        {"yes"});
    bench.press(QStringLiteral("allVars[0].delete"));
    EXPECT_EQ(bench.list("AllVars"), dump(R"([{"VarName":"b","Content":"${EXTEN}"}])"));
    EXPECT_TRUE(bench.dialogs->prompts.first().danger);
}

TEST(ModuleFormDeletion, EqualSlotDeletesThatRowOnly)
{
    // The slots give only Activ; day and times are filled in with Monday, 8:00 to 12:00, as the
    // expected JSON shows. They therefore differ in the switch alone.
    Bench bench(R"({"ModuleType":"OfficeHour","name":"H","BusinessHours":[{"Activ":true},{"Activ":false}]})", {"yes"});
    bench.press(QStringLiteral("businessHours[1].delete"));
    EXPECT_EQ(bench.list("BusinessHours"), dump(R"([{"Activ":true,"Day":"Monday","From":"8:00","To":"12:00"}])"));
    // A slot is asked about with the plain question, without the name that the choice rows put in
    // theirs.
    EXPECT_EQ(bench.dialogs->prompts.first().message, FormText::key(QStringLiteral("shared.confirm_delete")));
}

// Row 0 has a start that cannot be read as a time and an end that can. Rows 1 and 2 are equal, so
// an answer written by content instead of position would show up in row 1.
#define HOURS                                                                                                          \
    R"({"ModuleType":"OfficeHour","name":"H","BusinessHours":[{"Day":"Friday","From":"8h00","To":"9:30"},{"Day":"Monday","From":"8:00","To":"12:00"},{"Day":"Monday","From":"8:00","To":"12:00"}]})"

TEST(ModuleFormTimePicker, AnsweredTimeGoesToThatRowOnly)
{
    Bench bench(HOURS, {"9:05"});
    bench.press(QStringLiteral("businessHours[2].hourFrom"));
    // The picker opens on the time the row holds, here 8:00, not on the scripted answer.
    EXPECT_EQ(bench.dialogs->asked, QStringList{"time 8:00"});
    const auto& hours = bench.as<OfficeHoursModule>().businessHours;
    EXPECT_EQ(hours[2].hourFrom, QStringLiteral("9:05"));
    EXPECT_EQ(hours[1].hourFrom, QStringLiteral("8:00"));
    // A picked time is stored without a success message, unlike a deletion.
    EXPECT_TRUE(bench.notifications.keys().isEmpty());
}

TEST(ModuleFormTimePicker, EndTimeOpensOnItsOwnTime)
{
    // Only the pressed field has to be readable: the start "8h00" of the same row does not keep
    // the end's picker from opening. Midnight is stored as "0:00".
    Bench bench(HOURS, {"0:00"});
    bench.press(QStringLiteral("businessHours[0].hourTo"));
    EXPECT_EQ(bench.dialogs->asked, QStringList{"time 9:30"});
    EXPECT_EQ(bench.as<OfficeHoursModule>().businessHours[0].hourTo, QStringLiteral("0:00"));
}

TEST(ModuleFormTimePicker, DismissedOrUnreadableChangesNothing)
{
    // The scripted answer "none" stands for a dialog dismissed without a choice.
    Bench dismissed(HOURS, {"none"});
    dismissed.press(QStringLiteral("businessHours[1].hourTo"));
    EXPECT_EQ(dismissed.selection.updates.size(), 0);

    // "8h00" is no time: no picker opens.
    Bench unreadable(HOURS, {"9:05"});
    unreadable.press(QStringLiteral("businessHours[0].hourFrom"));
    // An empty list here shows that the press stopped before the dialog; the answer 9:05 is never
    // used.
    EXPECT_TRUE(unreadable.dialogs->asked.isEmpty());
    EXPECT_EQ(unreadable.selection.updates.size(), 0);
}

TEST(ModuleFormTimePicker, RowChangedWhileOpenChangesNothing)
{
    Bench bench(HOURS, {"9:05"});
    // The edit touches the switch, not the time being picked. That is enough to drop the answer,
    // because the whole row must still be what the dialog was opened on.
    bench.whileOpen([](const DialplanModule& m) {
        return copyWith(dynamic_cast<const OfficeHoursModule&>(m),
                        [](OfficeHoursModule& c) { c.businessHours[2].active = false; });
    });
    bench.press(QStringLiteral("businessHours[2].hourFrom"));
    EXPECT_EQ(bench.as<OfficeHoursModule>().businessHours[2].hourFrom, QStringLiteral("8:00"));
    // The one update is the edit made by the hook; the picker adds none.
    EXPECT_EQ(bench.selection.updates.size(), 1);
}

TEST(ModuleFormHolidays, AddUntilAppendsNinetyNineDatesThenNone)
{
    // Without a year in the JSON the dates run from 2026 to 2034: 9 years of 11 dates make 99, so
    // index 11 is the first date of 2027. Dates are written day/month/year without leading zeros.
    Bench bench(R"({"ModuleType":"Holiday","name":"D"})");
    bench.press(QStringLiteral("until"));
    const auto& days = bench.as<HolidaysModule>().allDays;
    ASSERT_EQ(days.size(), 99);
    EXPECT_EQ(days.first(), QStringLiteral("1/1/2026"));
    EXPECT_EQ(days[1], QStringLiteral("6/4/2026"));
    EXPECT_EQ(days[11], QStringLiteral("1/1/2027"));
    EXPECT_EQ(days.last(), QStringLiteral("25/12/2034"));

    // Each date is already listed, so nothing is added, yet the press still reports success. The
    // list is fetched again because the first reference may point to a replaced module.
    bench.press(QStringLiteral("until"));
    EXPECT_EQ(bench.as<HolidaysModule>().allDays.size(), 99);
    EXPECT_EQ(bench.notifications.keys(), (QStringList{"notifications.success", "notifications.success"}));
}

TEST(ModuleFormHolidays, AddUntilKeepsWhatItFindsAndAddsBesideLeadingZeros)
{
    Bench bench(
        R"({"ModuleType":"Holiday","name":"D","AllDays":["garbage","01/01/2026","6/4/2026"],"yearInput":"2026","alsaceMoselle":true})");
    bench.press(QStringLiteral("until"));
    const auto& days = bench.as<HolidaysModule>().allDays;
    // One year gives 11 dates, and alsaceMoselle adds 3/4 and 26/12, which makes 13. "6/4/2026" is
    // already there, leaving 12. "01/01/2026" does not count as present because the comparison is
    // by text, so 1/1/2026 is added beside it.
    ASSERT_EQ(days.size(), 3 + 12);
    // Existing entries keep their place, unreadable ones included, and new dates follow them.
    EXPECT_EQ(days.mid(0, 4), (QList<QString>{"garbage", "01/01/2026", "6/4/2026", "1/1/2026"}));
    EXPECT_TRUE(days.contains(QStringLiteral("3/4/2026")));
    EXPECT_TRUE(days.contains(QStringLiteral("26/12/2026")));
}

TEST(ModuleFormHolidays, UnreadableYearShowsTheErrorAndChangesNothing)
{
    Bench bench(R"({"ModuleType":"Holiday","name":"D","yearInput":"20x4"})");
    bench.press(QStringLiteral("until"));
    EXPECT_EQ(bench.selection.updates.size(), 0);
    EXPECT_EQ(bench.notifications.keys(), QStringList{"dialplans.modules.holidays.invalid_year"});
    // value(0) gives an empty notification when there is none, so the check fails instead of
    // reading past the list. The message must quote the text that was refused.
    EXPECT_TRUE(bench.notifications.notifications().value(0).text().contains(QStringLiteral("20x4")));
    EXPECT_TRUE(bench.console.contains(QStringLiteral("20x4")));
}

TEST(ModuleFormHolidays, ClearAllEmptiesTheList)
{
    // The unreadable entry has to go too: clearing does not pick out valid dates.
    Bench bench(R"({"ModuleType":"Holiday","name":"D","AllDays":["1/1/2027","garbage"]})", {"yes"});
    bench.press(QStringLiteral("clear"));
    EXPECT_EQ(bench.list("AllDays"), "[]");
    EXPECT_EQ(bench.notifications.keys(), QStringList{"dialplans.modules.holidays.delete_success"});
    EXPECT_EQ(bench.dialogs->prompts.first().message,
              FormText::key(QStringLiteral("dialplans.modules.holidays.delete")));
}

// A file of the temporary folder holding `bytes`.
QString fileWith(const QTemporaryDir& dir, const QByteArray& bytes, const char* name = "entries.csv")
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one. The file is flushed and closed when it goes out of scope, before
    // the runner reads it.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// The existing key "1" also occurs in an imported file, which shows whether an import merges or
// appends.
#define KEY_ONE R"({"ModuleType":"AdvancedRAI","name":"A","AllChoix":[{"Key":"1","Value":"kept"}]})"

TEST(ModuleFormCsvImport, HeaderSkippedRowsAppended)
{
    QTemporaryDir dir;
    // The scripted answer is the path of the chosen file. The folder is declared before the bench
    // so that the file is there for the whole press.
    Bench bench(KEY_ONE, {fileWith(dir, "#key,value\n1,first\n2,second\n")});
    bench.press(QStringLiteral("import"));
    // The imported key "1" does not replace the existing one: both stay, in order.
    EXPECT_EQ(bench.list("AllChoix"),
              dump(R"([{"Key":"1","Value":"kept"},{"Key":"1","Value":"first"},{"Key":"2","Value":"second"}])"));
    EXPECT_EQ(bench.dialogs->asked, QStringList{"file Select a file (.csv) csv"});
    EXPECT_TRUE(bench.notifications.keys().isEmpty());
}

TEST(ModuleFormCsvImport, ShortRowOnTheConsoleOthersImported)
{
    QTemporaryDir dir;
    Bench bench(KEY_ONE, {fileWith(dir, "alone\n007,\"007\"\n")});
    bench.press(QStringLiteral("import"));
    // The unquoted 007 used as the key is stored as 7, while the quoted one used as the value
    // keeps its zeros.
    EXPECT_EQ(bench.list("AllChoix"), dump(R"([{"Key":"1","Value":"kept"},{"Key":"7","Value":"007"}])"));
    // Two lines are expected for one skipped row; the second quotes it.
    ASSERT_EQ(bench.console.lines().size(), 2);
    EXPECT_EQ(bench.console.lines()[1], QStringLiteral("Line skipped: alone"));
}

TEST(ModuleFormCsvImport, RefusedFilesChangeNothingAndShowTheError)
{
    QTemporaryDir dir;
    // Supplies paths that are not ordinary readable files. Opening a pipe without a writer can
    // block and /dev/zero has no end, so a reader that does not check the file type first could
    // hang the test.
    HostileFiles hostile;
    QByteArray rows;
    // Numbers 0 to 1000, one row more than AThousandRowsAreImported accepts.
    for (int i = 0; i < 1001; ++i)
        rows += QByteArray::number(i) + ",v\n";
    // Shared by the cases refused on the file itself or its size, row count included; the
    // notification key tells them apart.
    const QString reading = QStringLiteral("Erreur lors de la lecture du fichier ");
    // Members left out at the end of a case are empty. The byte arrays with a stated length need
    // it where a zero byte occurs: "1,a\0b\n" is 6 bytes, but would end after 3 if measured as a C
    // string. The large file is one byte over 1024 * 1024.
    const struct
    {
        const char* name;
        QStringList answers;
        QString key;  // the error notification; empty: none
        QString line; // the start of the console line
        QString file; // the file name the notification names
    } cases[] = {
        {"cancelled", {"none"}, {}, {}},
        {"bad UTF-8",
         {fileWith(dir, QByteArray("1,caf\xe9\n", 7), "latin1.csv")},
         "notifications.error.csv_not_utf8",
         "Le fichier n'est pas un texte UTF-8",
         "latin1.csv"},
        {"open quote",
         {fileWith(dir, "1,\"never closed\n", "quote.csv")},
         "notifications.error.csv_open_quote",
         "Guillemet",
         "quote.csv"},
        {"NUL byte",
         {fileWith(dir, QByteArray("1,a\0b\n", 6), "nul.csv")},
         "notifications.error.csv_nul_byte",
         "Le fichier contient un octet nul",
         "nul.csv"},
        {"missing", {hostile.missing(QStringLiteral("missing.csv"))}, "notifications.error.file_unreadable", reading},
        {"named pipe", {hostile.pipe(QStringLiteral("pipe.csv"))}, "notifications.error.file_not_regular", reading},
        {"link to /dev/zero",
         {hostile.linkTo(QStringLiteral("zero.csv"), QStringLiteral("/dev/zero"))},
         "notifications.error.file_not_regular",
         reading},
        {"folder", {hostile.folder()}, "notifications.error.file_not_regular", reading},
        {"larger than 1 MB",
         {hostile.sparse(QStringLiteral("large.csv"), 1024 * 1024 + 1)},
         "notifications.error.file_too_large",
         reading},
        {"1001 rows", {fileWith(dir, rows, "rows.csv")}, "notifications.error.file_too_many_rows", reading},
    };
    // A new bench for each case keeps messages and console lines of one case out of the next.
    for (const auto& c : cases) {
        Bench bench(KEY_ONE, c.answers);
        bench.press(QStringLiteral("import"));
        EXPECT_EQ(bench.selection.updates.size(), 0) << c.name;
        EXPECT_EQ(bench.list("AllChoix"), dump(R"([{"Key":"1","Value":"kept"}])")) << c.name;
        EXPECT_EQ(bench.notifications.keys(), c.key.isEmpty() ? QStringList{} : QStringList{c.key}) << c.name;
        if (!c.file.isEmpty()) {
            // The notification says what was wrong with which file, in the interface's language.
            const QString text = bench.notifications.notifications().value(0).text();
            EXPECT_TRUE(text.contains(c.file)) << c.name << ": " << text.toStdString();
            // The text must be the specific one, not the general error title.
            EXPECT_NE(text, getTranslation(QStringLiteral("notifications.error"))) << c.name;
        }
        if (c.line.isEmpty()) {
            EXPECT_TRUE(bench.console.lines().isEmpty()) << c.name;
        } else {
            // Only the start is compared, as the rest can vary with the file.
            EXPECT_TRUE(bench.console.lines().value(0).startsWith(c.line))
                << c.name << ": " << bench.console.all().toStdString();
        }
    }
}

TEST(ModuleFormCsvImport, AThousandRowsAreImported)
{
    QTemporaryDir dir;
    QByteArray rows;
    // Keys run from 10 to 1009 and so never meet the existing "1". The limit is inclusive: 1000
    // imported rows and the one already there make 1001.
    for (int i = 0; i < 1000; ++i)
        rows += QByteArray::number(i + 10) + ",v\n";
    Bench bench(KEY_ONE, {fileWith(dir, rows)});
    bench.press(QStringLiteral("import"));
    EXPECT_EQ(bench.as<AdvancedRAIModule>().allChoices.size(), 1001);
    EXPECT_TRUE(bench.notifications.keys().isEmpty());
}

TEST(ModuleFormCsvImport, EditMadeBeforeTheAnswerIsKept)
{
    QTemporaryDir dir;
    Bench bench(KEY_ONE, {fileWith(dir, "2,second\n")});
    // Unlike a deletion, an import is not tied to a row, so an edit made meanwhile does not cancel
    // it. The rows are appended to the module as it is after the dialog.
    bench.whileOpen([](const DialplanModule& m) {
        return copyWith(dynamic_cast<const AdvancedRAIModule&>(m),
                        [](AdvancedRAIModule& c) { c.allChoices[0].value = QStringLiteral("edited"); });
    });
    bench.press(QStringLiteral("import"));
    EXPECT_EQ(bench.list("AllChoix"), dump(R"([{"Key":"1","Value":"edited"},{"Key":"2","Value":"second"}])"));
}

#undef ARAI
#undef HOURS
#undef KEY_ONE

} // namespace
} // namespace halix::test
