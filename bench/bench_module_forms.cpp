// Module forms, model side: opening the voicemail form of a site with 2,000 users and 300
// groups (2,301 destinations), and one change (apply, then the form built again), in the
// voicemail and the user call forms.

#include "models/dialplan/Dialplan.h"
#include "models/dialplan/form/ModuleFormChange.h"
#include "models/dialplan/form/ModuleFormContext.h"
#include "models/json/Json.h"

#include <benchmark/benchmark.h>

#include <string_view>

using namespace halix;

namespace {

// Every call builds the same data, with usernames user0 to user1999, group names group0 to
// group299 and internal numbers 1000 to 2999. The ids written in the benchmarks below must stay
// within these ranges to name an entry of the site.
ModuleFormContext largeSite()
{
    ModuleFormContext context;
    for (int i = 0; i < 2000; ++i) {
        models::User user;
        user.username = QStringLiteral("user%1").arg(i);
        user.name = QStringLiteral("Name%1").arg(i);
        user.firstname = QStringLiteral("First%1").arg(i);
        user.internalNum = QString::number(1000 + i);
        context.users.append(user);
    }
    for (int i = 0; i < 300; ++i) {
        models::Group group;
        group.groupName = QStringLiteral("group%1").arg(i);
        group.label = QStringLiteral("Group %1").arg(i);
        context.groups.append(group);
    }
    for (int i = 0; i < 20; ++i)
        context.musics.append({i, QStringLiteral("music%1.wav").arg(i), 10});
    return context;
}

ModulePtr module(const char* text)
{
    return DialplanModule::fromJson(json::parse(std::string_view(text)));
}

const char* const kVoicemail = R"({"ModuleType":"VoiceMail","name":"V","Destination":"user10"})";
const char* const kUserCall = R"({"ModuleType":"CallUser","name":"U","UserToCall":"user10","CallOnDevice":"OnPhone"})";

void BM_OpenVoicemailForm(benchmark::State& state)
{
    // The site and the module are built before the loop, so the time covers getConfig and the
    // release of its form.
    const ModuleFormContext context = largeSite();
    const ModulePtr voicemail = module(kVoicemail);
    for (auto _ : state) {
        ModuleConfig form = voicemail->getConfig(context);
        benchmark::DoNotOptimize(form);
    }
}
BENCHMARK(BM_OpenVoicemailForm)->Unit(benchmark::kMillisecond);

// Times a chain of changes to field `id`: each pass starts from the module and form the previous
// one left. `a` and `b` must differ, or later passes would set the value already there.
void changeOnce(benchmark::State& state, const char* text, const char* id, const char* a, const char* b)
{
    const ModuleFormContext context = largeSite();
    Dialplan dialplan;
    dialplan.name = QStringLiteral("d");
    dialplan.modules = {module(text)};
    ModuleConfig form = dialplan.modules[0]->getConfig(context);
    bool flip = false;
    for (auto _ : state) {
        // Flipped before use, so `a` comes first: a voicemail on user10 goes to group7, user1999,
        // then group7 again.
        flip = !flip;
        const ModulePtr changed = ModuleFormChange::apply(form, *dialplan.modules[0], dialplan, QString::fromLatin1(id),
                                                          QString::fromLatin1(flip ? a : b));
        // A null result must leave the loop here, since getConfig is called on it below.
        if (!changed) {
            state.SkipWithError("change refused");
            break;
        }
        // The module is replaced along with its form, because the next apply takes both and they
        // must describe the same state.
        dialplan.modules[0] = changed;
        form = changed->getConfig(context);
    }
}

void BM_ChangeVoicemailDestination(benchmark::State& state)
{
    changeOnce(state, kVoicemail, "destination", "group7", "user1999");
}
BENCHMARK(BM_ChangeVoicemailDestination)->Unit(benchmark::kMillisecond);

void BM_ChangeUserCallUser(benchmark::State& state)
{
    changeOnce(state, kUserCall, "user", "user1500", "user3");
}
BENCHMARK(BM_ChangeUserCallUser)->Unit(benchmark::kMillisecond);

} // namespace
