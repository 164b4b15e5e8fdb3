// Module form view, offscreen, on a site of 2,000 users and 300 groups: opening the voicemail
// form (2,301 destinations) and the group form (its members page: 2,000 users to choose from,
// 200 members), and one change through a widget (apply, rebuild, view update) in
// the voicemail and user call forms, in the agents choice of a queue with 200 agents and in a
// check box of a 200-member group. Opening a form whose note is long (up to 2.4 MB): one word,
// words or lines, in a field of three lines and in a field of one. Pasting 2.4 MB into a text
// field (Ctrl+V posted to the focused editor, the event loop turned until the field holds the
// text), with the longest stall of the interface thread.

#include "BenchApplication.h"
#include "StallMeter.h"
#include "components/OrvoCombobox.h"
#include "components/OrvoTextField.h"
#include "components/dialplan/ModuleConfigView.h"
#include "controllers/AccountConfigController.h"
#include "controllers/selection/site/DialplansSelectionController.h"
#include "models/json/Json.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace halix;

namespace {

QApplication& application()
{
    return benchApplication("bench_module_form_view");
}

std::string modulesJson()
{
    std::string agents, members;
    for (int i = 0; i < 200; ++i) {
        agents += (i ? "," : "") + std::string("\"user") + std::to_string(i * 7) + "\"";
        members += (i ? "," : "") + std::string("{\"User\":\"user") + std::to_string(i * 9) + "\"}";
    }
    return R"([{"ModuleType":"VoiceMail","name":"V","Destination":"user10"},)"
           R"({"ModuleType":"CallUser","name":"U","UserToCall":"user10","CallOnDevice":"OnPhone"},)"
           R"({"ModuleType":"ExtendedQueue","name":"Q","Agents":[)" +
           agents + R"(]},{"ModuleType":"Group","name":"G","Strategy":"RingAll","AllChild":[)" + members + "]}]";
}

struct Site
{
    state::Container container;
    DialplansSelectionController* selection = nullptr;

    explicit Site(const std::vector<json::Json>& extraModules = {})
    {
        application();
        auto document = std::make_shared<models::AccountConfig>();
        for (int i = 0; i < 2000; ++i) {
            models::User user;
            user.username = QStringLiteral("user%1").arg(i);
            user.name = QStringLiteral("Name%1").arg(i);
            user.firstname = QStringLiteral("First%1").arg(i);
            document->users.allUsers.append(user);
        }
        for (int i = 0; i < 300; ++i) {
            models::Group group;
            group.groupName = QStringLiteral("group%1").arg(i);
            group.label = QStringLiteral("Group %1").arg(i);
            document->groups.allGroups.append(group);
        }
        Dialplan dialplan;
        dialplan.name = QStringLiteral("main");
        dialplan.label = QStringLiteral("Main");
        for (const auto& object : json::parse(QByteArray::fromStdString(modulesJson())))
            dialplan.modules.append(DialplanModule::fromJson(object));
        for (const auto& object : extraModules)
            dialplan.modules.append(DialplanModule::fromJson(object));
        document->dialplans.allDialPlans = {dialplan};
        container.get(accountConfigControllerProvider).setValue(document);
        selection = &container.get(dialplansSelectionControllerProvider);
        selection->selectDialplan(dialplan);
    }

    std::unique_ptr<ui::ModuleConfigView> open(const char* module)
    {
        auto view =
            std::make_unique<ui::ModuleConfigView>(container, *selection, *selection, QString::fromLatin1(module));
        view->resize(960, 720);
        view->show();
        QCoreApplication::processEvents();
        return view;
    }
};

// Opens the module's form again and again.
void BM_ViewOpen(benchmark::State& state, const char* module)
{
    Site site;
    for (auto _ : state) {
        auto view = site.open(module);
        benchmark::DoNotOptimize(view.get());
    }
}
BENCHMARK_CAPTURE(BM_ViewOpen, Voicemail, "V")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ViewOpen, Group, "G")->Unit(benchmark::kMillisecond);

enum class NoteForm { OneWord, Words, Lines };

// A note of `size` characters.
std::string note(NoteForm form, std::size_t size)
{
    const std::string piece = form == NoteForm::Words ? "word " : "a line of the note\n";
    std::string text;
    text.reserve(size + piece.size());
    if (form == NoteForm::OneWord)
        text.assign(size, 'x');
    while (text.size() < size)
        text += piece;
    text.resize(size);
    return text;
}

constexpr const char* kWait = R"({"ModuleType":"Wait","name":"N","WaitTime":"60"})";
constexpr const char* kSetVar = R"({"ModuleType":"SetVar","name":"N"})";

// Opens the form of `module` (a wait module: note of three lines; a variable module: note of one
// line) with a note of range(0) characters.
void BM_ViewOpenLongNote(benchmark::State& state, const char* moduleJson, NoteForm form)
{
    json::Json module = json::parse(std::string_view(moduleJson));
    module["note"] = note(form, std::size_t(state.range(0)));
    Site site(std::vector<json::Json>{module});
    for (auto _ : state) {
        auto view = site.open("N");
        benchmark::DoNotOptimize(view.get());
    }
}
void noteSizes(benchmark::internal::Benchmark* b)
{
    b->Arg(10'000)->Arg(50'000)->Arg(200'000)->Arg(2'400'000)->Unit(benchmark::kMillisecond);
}
BENCHMARK_CAPTURE(BM_ViewOpenLongNote, OneWordThreeLines, kWait, NoteForm::OneWord)->Apply(noteSizes);
BENCHMARK_CAPTURE(BM_ViewOpenLongNote, WordsThreeLines, kWait, NoteForm::Words)->Apply(noteSizes);
BENCHMARK_CAPTURE(BM_ViewOpenLongNote, LinesThreeLines, kWait, NoteForm::Lines)->Apply(noteSizes);
BENCHMARK_CAPTURE(BM_ViewOpenLongNote, OneWordOneLine, kSetVar, NoteForm::OneWord)->Apply(noteSizes);
BENCHMARK_CAPTURE(BM_ViewOpenLongNote, WordsOneLine, kSetVar, NoteForm::Words)->Apply(noteSizes);
BENCHMARK_CAPTURE(BM_ViewOpenLongNote, LinesOneLine, kSetVar, NoteForm::Lines)->Apply(noteSizes);

// Chooses entries a and b of a choice in turn, each followed by the rebuild.
void chooseInTurn(benchmark::State& state, const char* module, int page, const char* id, int a, int b)
{
    Site site;
    auto view = site.open(module);
    view->setCurrentPage(page);
    auto* box = dynamic_cast<ui::ComboboxField*>(view->controlWidget(QString::fromLatin1(id)));
    if (!box) {
        state.SkipWithError("no choice");
        return;
    }
    bool flip = false;
    for (auto _ : state) {
        box->popup()->choose((flip = !flip) ? a : b);
        view->rebuildNow();
    }
}

void BM_ViewChangeVoicemail(benchmark::State& state)
{
    chooseInTurn(state, "V", 0, "destination", 3, 4);
}
BENCHMARK(BM_ViewChangeVoicemail)->Unit(benchmark::kMillisecond);

void BM_ViewChangeUserCall(benchmark::State& state)
{
    chooseInTurn(state, "U", 1, "user", 3, 4);
}
BENCHMARK(BM_ViewChangeUserCall)->Unit(benchmark::kMillisecond);

// One tap in the agents choice: a user joins, then leaves.
void BM_ViewTapQueueAgents(benchmark::State& state)
{
    chooseInTurn(state, "Q", 1, "agents", 5, 5);
}
BENCHMARK(BM_ViewTapQueueAgents)->Unit(benchmark::kMillisecond);

void BM_ViewCheckGroupMember(benchmark::State& state)
{
    Site site;
    auto view = site.open("G");
    auto* table = qobject_cast<QTableWidget*>(view->controlWidget(QStringLiteral("members")));
    if (!table) {
        state.SkipWithError("no members table");
        return;
    }
    for (auto _ : state) {
        QTableWidgetItem* item = table->item(100, 2);
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        view->rebuildNow();
    }
}
BENCHMARK(BM_ViewCheckGroupMember)->Unit(benchmark::kMillisecond);

// Pastes 2.4 MB into an empty text field of `lines` lines (a note of one line, the assistant's
// message box of five).
void BM_PasteLongText(benchmark::State& state, int lines, NoteForm form)
{
    application();
    const QString pasted = QString::fromStdString(note(form, 2'400'000));
    ui::OrvoTextField::Options options;
    options.maxLines = lines;
    double longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto field = std::make_unique<ui::OrvoTextField>(QString(), options);
        QObject::connect(field.get(), &ui::OrvoFieldBase::changed, field.get(), [](const QString&) {});
        field->show();
        QWidget* editor = field->lineEdit() ? static_cast<QWidget*>(field->lineEdit()) : field->textEdit();
        field->activateWindow();
        editor->setFocus();
        QGuiApplication::clipboard()->setText(pasted);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        StallMeter meter;
        QCoreApplication::postEvent(editor, new QKeyEvent(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier));
        QCoreApplication::postEvent(editor, new QKeyEvent(QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier));
        longest = std::max(longest, meter.runUntil([&] { return !field->text().isEmpty(); }, 5));
        state.PauseTiming();
        field->flushPendingReport();
        field.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["longest_stall_ms"] = longest;
}
BENCHMARK_CAPTURE(BM_PasteLongText, OneWordFiveLines, 5, NoteForm::OneWord)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_PasteLongText, LinesFiveLines, 5, NoteForm::Lines)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_PasteLongText, OneWordOneLine, 1, NoteForm::OneWord)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
