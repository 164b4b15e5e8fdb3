// The queue forms: each control of the extended queue writes one key, the limit rule of both
// queues, the day/night switch chooser and page titles made in the language in effect.

#include "FormFixture.h"

#include "models/dialplan/module/conditional/day_night/DayNightModule.h"
#include "support/EnglishTable.h"

namespace halix::test {
namespace {

// Tests the queue and day/night forms by reporting one control value and looking at the JSON of
// the resulting module. changeOf does the work for most tests: it builds a module and its form
// from JSON, applies the value and returns the changed module as JSON. When now is given, the
// dialplan holds that module in place of the built one, which lets a test play a form that is out
// of date. The other tests read the form itself, for its refusals, its chooser entries and its
// page titles, the last under two installed languages.
json::Json changeOf(const char* moduleJson, const char* id, const ControlValue& value, const ModulePtr& now = nullptr)
{
    const ModulePtr module = DialplanModule::fromJson(parseText(moduleJson));
    const ModuleConfig form = module->getConfig(fixtureContext());
    const ModulePtr changed =
        ModuleFormChange::apply(form, *module, dialplanOf({now ? now : module}), QString::fromLatin1(id), value);
    // EXPECT and not ASSERT, because ASSERT needs a function returning void. After a failure the
    // caller gets a null JSON value and its own comparisons fail too.
    EXPECT_TRUE(changed) << id;
    return changed ? changed->toJson() : json::Json();
}

// Every key of the extended queue with a value that no control below writes.
constexpr const char* kQueue =
    R"({"ModuleType":"ExtendedQueue","name":"Q","label":"L","xPos":1.0,"yPos":2.0,"shared":false,"note":"n",)"
    R"("strategy":"linear","Predec":"old.wav","MaxTime":30,"MaxCall":0,"RingAgentTime":7,"Pause":3,)"
    R"("PauseAfterAgentHangup":2,"AnnounceFrequency":45,"JoinIfNoAgent":false,"QuitIfNoAgent":false,)"
    R"("AnnouncePosition":false,"AnnounceWaitTime":false,"ReportHoldTime":false,"CallRecording":false,)"
    R"("AgentMessage":"old.wav","QueueInternalNumber":"1","MessageYouAreNext":"old.wav","MessageThereAre":"old.wav",)"
    R"("MessageCallsWaiting":"old.wav","MessageHoldTime":"old.wav","MessageMinutes":"old.wav","MessageMinute":"m.wav",)"
    R"("MessageThankYou":"old.wav","AgentAcceptMultipleCalls":false,"AgentOnPauseIsUnavailable":false,)"
    R"("AgentOnCallIsUnavailable":false,"AgentRingingIsUnavailable":false,"AgentMuteIsUnavailable":false,)"
    R"("Agents":["u102"],"TimeoutOrMaxCall":"X"})";

// One control of the extended queue, the value reported from it and the one key that may change.
struct QueueCase
{
    const char* id;
    ControlValue value;
    // The key is given apart from the id because the spelling can differ: predec writes Predec,
    // while strategy is the same in both.
    const char* key;
    // The JSON type counts, as the dumped forms are compared: the text "15" reported for maxTime
    // must be written as the number 15.
    json::Json written;
};

std::ostream& operator<<(std::ostream& os, const QueueCase& c)
{
    return os << c.id;
}

class ExtendedQueueControls : public ::testing::TestWithParam<QueueCase>
{
};

TEST_P(ExtendedQueueControls, WritesOnlyItsKey)
{
    const QueueCase& c = GetParam();
    // This is the source text parsed, not the module written out again, so a key that is lost or
    // altered in reading and writing fails as well.
    const json::Json before = parseText(kQueue);
    const json::Json after = changeOf(kQueue, c.id, c.value);
    for (auto it = before.begin(); it != before.end(); ++it) {
        // The expected key must have the new value, and the other keys of the source must be as
        // before. The source values differ from the reported ones, so a write to the wrong key is
        // seen.
        if (it.key() == c.key)
            EXPECT_EQ(after[it.key()].dump(), c.written.dump()) << it.key();
        else
            EXPECT_EQ(after[it.key()].dump(), it.value().dump()) << it.key() << " changed";
    }
}

// The agents case shows the order kept: with u102 stored and u101, u102 reported, the result is
// u102, u101, so an agent already there stays in place and the new one goes to the end. The index
// is part of the test name because predec occurs twice and GoogleTest requires unique names.
INSTANTIATE_TEST_SUITE_P(
    Controls, ExtendedQueueControls,
    ::testing::Values(QueueCase{"label", s("Sales"), "label", "Sales"}, QueueCase{"note", s(""), "note", ""},
                      QueueCase{"predec", s("welcome.mp3"), "Predec", "welcome.mp3"},
                      QueueCase{"predec", s(""), "Predec", ""}, QueueCase{"maxTime", s("15"), "MaxTime", 15},
                      QueueCase{"maxCall", s("5"), "MaxCall", 5},
                      QueueCase{"strategy", s("wrandom"), "strategy", "wrandom"},
                      QueueCase{"agents", QStringList{"u101", "u102"}, "Agents", json::Json::array({"u102", "u101"})},
                      QueueCase{"ringAgentTime", s("0"), "RingAgentTime", 0}, QueueCase{"pause", s("60"), "Pause", 60},
                      QueueCase{"pauseAfterAgentHangup", s("1"), "PauseAfterAgentHangup", 1},
                      QueueCase{"joinIfNoAgent", true, "JoinIfNoAgent", true},
                      QueueCase{"quitIfNoAgent", true, "QuitIfNoAgent", true},
                      QueueCase{"agentAcceptMultipleCalls", true, "AgentAcceptMultipleCalls", true},
                      QueueCase{"agentOnPauseIsUnavailable", true, "AgentOnPauseIsUnavailable", true},
                      QueueCase{"agentMuteIsUnavailable", true, "AgentMuteIsUnavailable", true},
                      QueueCase{"agentOnCallIsUnavailable", true, "AgentOnCallIsUnavailable", true},
                      QueueCase{"agentRingingIsUnavailable", true, "AgentRingingIsUnavailable", true},
                      QueueCase{"announcePosition", true, "AnnouncePosition", true},
                      QueueCase{"announceWaitTime", true, "AnnounceWaitTime", true},
                      QueueCase{"announceFrequency", s("1185"), "AnnounceFrequency", 1185},
                      QueueCase{"agentMessage", s("attente.wav"), "AgentMessage", "attente.wav"},
                      QueueCase{"reportHoldTime", true, "ReportHoldTime", true},
                      QueueCase{"queueInternalNumber", s(""), "QueueInternalNumber", ""},
                      QueueCase{"callRecording", true, "CallRecording", true},
                      QueueCase{"messageYouAreNext", s("welcome.mp3"), "MessageYouAreNext", "welcome.mp3"},
                      QueueCase{"messageThereAre", s(""), "MessageThereAre", ""},
                      QueueCase{"messageCallsWaiting", s("attente.wav"), "MessageCallsWaiting", "attente.wav"},
                      QueueCase{"messageHoldTime", s("welcome.mp3"), "MessageHoldTime", "welcome.mp3"},
                      QueueCase{"messageMinutes", s("welcome.mp3"), "MessageMinutes", "welcome.mp3"},
                      QueueCase{"messageThankYou", s(""), "MessageThankYou", ""}),
    [](const auto& info) { return std::to_string(info.index) + "_" + info.param.id; });

TEST(ExtendedQueueControls, OffStepValuesAreRefusedAndNothingEditsMessageMinute)
{
    const ModulePtr module = DialplanModule::fromJson(parseText(kQueue));
    const ModuleConfig form = module->getConfig(fixtureContext());
    // These controls accept other values in the cases above, such as 15 for maxTime, 1185 for
    // announceFrequency and 60 for pause, so it is the value that is refused here and not the id.
    // Naming the pair type once is enough for the entries after it.
    for (const auto& [id, value] : {std::pair{"maxTime", "20"},
                                    {"maxCall", "51"},
                                    {"announceFrequency", "1200"},
                                    {"pause", "61"},
                                    {"strategy", "RingAll"}})
        EXPECT_FALSE(ModuleFormChange::apply(form, *module, dialplanOf({module}), QString::fromLatin1(id), s(value)))
            << id;
    // findControl gives null for an id the form lacks. The key itself is in kQueue, and the cases
    // above check that it is kept.
    EXPECT_FALSE(form.findControl(QStringLiteral("messageMinute")));
}

// (module kind, maxTime, limit, exit, control, choice) -> exit.
struct LimitCase
{
    const char* name;
    // True for a SimpleQueue, false for an ExtendedQueue.
    bool simple;
    int maxTime;
    int maxCalls;
    // Written with the extended queue's id; the test turns maxCall into maxCalls for the simple
    // queue.
    const char* control;
    const char* choice;
    // The expected TimeoutOrMaxCall, which starts as T; an empty text means the exit was unlinked.
    json::Json exit;
};

std::ostream& operator<<(std::ostream& os, const LimitCase& c)
{
    return os << c.name;
}

// Builds a queue whose limit exit leads to T. The simple queue also gets a next exit N, so a test
// can see that the limit rule leaves it alone.
std::string queueJson(bool simple, int maxTime, int maxCalls)
{
    const std::string limits = ",\"MaxTime\":" + std::to_string(maxTime) + ",\"MaxCall\":" + std::to_string(maxCalls);
    return simple ? R"({"ModuleType":"SimpleQueue","name":"Q","Next":"N","TimeoutOrMaxCall":"T")" + limits + "}"
                  : R"({"ModuleType":"ExtendedQueue","name":"Q","TimeoutOrMaxCall":"T")" + limits + "}";
}

class LimitRule : public ::testing::TestWithParam<LimitCase>
{
};

TEST_P(LimitRule, KeepsTheExitWhileALimitIsSet)
{
    const LimitCase& c = GetParam();
    const std::string moduleJson = queueJson(c.simple, c.maxTime, c.maxCalls);
    // The control's id differs between the two queues, while the JSON key is MaxCall in both.
    const char* control = std::string(c.control) == "maxCall" && c.simple ? "maxCalls" : c.control;
    const json::Json after = changeOf(moduleJson.c_str(), control, s(c.choice));
    EXPECT_EQ(after["TimeoutOrMaxCall"].dump(), c.exit.dump());
    if (c.simple) {
        EXPECT_EQ(after["Next"], "N") << "the next exit never changes";
    }
}

// The exit goes when a report leaves both limits at zero. With MaxTime 0 and MaxCall 5, choosing 0
// calls leaves 0 and 0, so T becomes empty. With MaxTime 30 the same choice leaves one limit set,
// and T stays. Setting a limit where both were zero also keeps T.
INSTANTIATE_TEST_SUITE_P(Queues, LimitRule,
                         ::testing::Values(LimitCase{"ExtendedCallLimitSetKeeps", false, 0, 0, "maxCall", "5", "T"},
                                           LimitCase{"ExtendedBothZeroUnlinks", false, 0, 5, "maxCall", "0", ""},
                                           LimitCase{"ExtendedOtherLimitKeeps", false, 30, 0, "maxCall", "0", "T"},
                                           LimitCase{"ExtendedWaitZeroUnlinks", false, 15, 0, "maxTime", "0", ""},
                                           LimitCase{"ExtendedWaitSetKeeps", false, 0, 0, "maxTime", "15", "T"},
                                           LimitCase{"SimpleCallLimitZeroUnlinks", true, 0, 2, "maxCall", "0", ""},
                                           LimitCase{"SimpleOtherLimitKeeps", true, 30, 2, "maxCall", "0", "T"},
                                           LimitCase{"SimpleWaitZeroWithCallsKeeps", true, 60, 2, "maxTime", "0", "T"},
                                           LimitCase{"SimpleWaitZeroUnlinks", true, 60, 0, "maxTime", "0", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LimitRule, TheOtherLimitIsReadFromTheCurrentModule)
{
    for (bool simple : {false, true}) {
        // Built with a call limit of 2; another view cleared it since.
        const std::string built = queueJson(simple, 60, 2);
        // The form was built with 60 and 2, but the dialplan now has 60 and 0.
        const ModulePtr now = DialplanModule::fromJson(parseText(queueJson(simple, 60, 0)));
        // Setting the time to 0 leaves no limit in the current module, so the exit is unlinked.
        // Taking the 2 from the built module would wrongly keep T.
        EXPECT_EQ(changeOf(built.c_str(), "maxTime", s("0"), now)["TimeoutOrMaxCall"], "") << simple;
        // Built with no call limit; another view set one since.
        const std::string unlimited = queueJson(simple, 60, 0);
        const ModulePtr limited = DialplanModule::fromJson(parseText(queueJson(simple, 60, 3)));
        // The reverse case: the built module has no call limit, but the current one has 3, so the
        // exit must stay when the time becomes 0.
        EXPECT_EQ(changeOf(unlimited.c_str(), "maxTime", s("0"), limited)["TimeoutOrMaxCall"], "T") << simple;
    }
}

TEST(DayNightForm, OneStoredFormForReaderChooserAndChoice)
{
    // Follows one stored number through reading, writing back and display in the chooser.
    struct Case
    {
        const char* stored; // "Number", or nullptr when the key is absent
        const char* kept;   // the module's number, written back as it is
        const char* shown;  // the chooser's value
        bool listed;        // the value is one of the chooser's entries
    };
    // A leading star is taken off in reading and put back for display, so 52 and *52 both are kept
    // as 52 and shown as *52. An absent key gives 51. A star alone has no digits after it and
    // stays a star, which is shown as two.
    const Case cases[] = {
        {"52", "52", "*52", true},
        {"*52", "52", "*52", true},
        {"*51", "51", "*51", true},
        {"55", "55", "*55", true},
        {nullptr, "51", "*51", true},
        // Outside the switches: kept as read, shown as its code without an entry.
        {"59", "59", "*59", false},
        {"*", "*", "**", false},
    };
    for (const Case& c : cases) {
        const std::string moduleJson =
            c.stored ? std::string(R"({"ModuleType":"DayNight","name":"D","Number":")") + c.stored + "\"}"
                     : std::string(R"({"ModuleType":"DayNight","name":"D"})");
        const ModulePtr module = DialplanModule::fromJson(parseText(moduleJson));
        EXPECT_EQ(module->toJson()["Number"], c.kept) << moduleJson;
        const ModuleConfig form = module->getConfig(fixtureContext());
        const ModuleControl* chooser = form.findControl(QStringLiteral("number"));
        ASSERT_TRUE(chooser);
        EXPECT_EQ(chooser->value, s(c.shown)) << moduleJson;
        // entry returns null for a value that is not in the list. The chooser still carries such a
        // value, so opening the form does not replace it.
        EXPECT_EQ(chooser->entry(chooser->value) != nullptr, c.listed) << moduleJson;
    }
    // A module made in code must start with the same number as one read from JSON without the key.
    EXPECT_EQ(DayNightModule(QStringLiteral("D"), 0, 0).toJson()["Number"], "51");
    // The write side drops the star as well: the chooser reports *53 and the module stores 53.
    EXPECT_EQ(changeOf(R"({"ModuleType":"DayNight","name":"D","Number":"*52"})", "number", s("*53"))["Number"], "53");
}

TEST(QueueTitles, ReadyTitlesFollowTheLanguage)
{
    const ModulePtr module = DialplanModule::fromJson(parseText(R"({"ModuleType":"ExtendedQueue","name":"Q"})"));
    // A copy of the table in effect, needed to restore it after both languages have been
    // installed.
    AppLocalizations previous = AppLocalizations::of();
    QStringList titles;
    for (const char* lang : {"en", "fr"}) {
        AppLocalizations table{QString::fromLatin1(lang)};
        ASSERT_TRUE(table.load());
        // Must come before getConfig, because these titles are made into text while the form is
        // built.
        AppLocalizations::install(table);
        const ModuleConfig form = module->getConfig(fixtureContext());
        // Guards the direct use of pages 7 and 8 below.
        ASSERT_EQ(form.pages.size(), 9);
        // The title is finished text and not a key, so it must not be translated a second time.
        EXPECT_FALSE(form.pages[7].translate);
        titles << form.pages[7].title << form.pages[8].title;
    }
    // The table is shared by the whole program, so it is put back for the tests that follow.
    AppLocalizations::install(previous);
    EXPECT_EQ(titles, (QStringList{"Audio messages 1", "Audio messages 2", "Messages audio 1", "Messages audio 2"}));
}

} // namespace
} // namespace halix::test
