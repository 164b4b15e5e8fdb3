/*
 * Checks how the dialplan module types are read from JSON, written back and described. The kGolden
 * table is the centre: a row holds a type's smallest input, the exact text it writes, and its
 * label, kind, icon and colour, and the golden and dispatch tests walk through these rows. The
 * later tests cover failing keys, rounding and null values, enum texts, copies, and the queue and
 * group types with rules of their own. Written modules are mostly compared as dumped text, so key
 * order and number format count as much as the values.
 */
#include "FakeSelection.h"
#include "TestJson.h"

#include "models/dialplan/DialplanModuleUtils.h"
#include "models/dialplan/ModuleTypeTable.h"
#include "models/dialplan/module/ClassicAndTerminalModules.h"

#include <gtest/gtest.h>

using namespace halix;
using halix::test::dumpJson;
using halix::test::failurePath;
using halix::test::parseJson;

namespace {

// Gives the opening of the expected object without its closing brace, so that the type's own keys
// can follow. The template test cannot use it, because templates have an empty name and stand at
// 0.0.
std::string common(const char* code)
{
    return std::string(R"({"ModuleType":")") + code +
           R"(","name":"M","label":null,"xPos":-1.0,"yPos":-1.0,"shared":false,"note":null)";
}

// One row of expectations for a type. Both key texts are bare JSON members without a comma in
// front, and an empty text means there are none.
struct Golden
{
    const char* code;
    // A value given here must appear again in ownKeys, since it is read and written back
    // unchanged. It must also be the type's template value, because the template test expects the
    // same ownKeys.
    const char* requiredKeys; // own keys the reader needs, as JSON members
    const char* ownKeys;      // everything written after the common keys
    const char* defaultLabel;
    ModuleKind kind;
    ModuleIcon icon;
    QRgb color;
};

constexpr QRgb kBlack = 0xFF000000;
// The terminal rows share this colour. Among the others only CallOnVar differs from black.
constexpr QRgb kTerminal = 0xC8D63031;

// The order of the rows matters: the dispatch test expects Start at 0, the classic types at 1 to
// 17 and the terminal types at 18 to 24. The link is not written under the same key everywhere:
// Start uses "StartWith", CallUser "OntimeOut" and ExtendedQueue "TimeoutOrMaxCall", the last two
// at the end of the object.
const Golden kGolden[] = {
    {"Start", "", R"("StartWith":null)", "start", ModuleKind::Start, ModuleIcons::web, kBlack},
    {"AlterCID", "", R"("Next":null,"Action":"ChangeCid","CallerIdName":null,"CallerIdNumber":null)", "alter_cid",
     ModuleKind::Classic, ModuleIcons::user_identifier_card, kBlack},
    {"AnonymousCall", "", R"("Next":null,"Action":"Hangup")", "anonymous_call", ModuleKind::Classic,
     ModuleIcons::incognito_mode, kBlack},
    {"Answer", "", R"("Next":null)", "pick_up", ModuleKind::Classic, ModuleIcons::phone, kBlack},
    {"CallBack", "", R"("Next":null)", "callback", ModuleKind::Classic, ModuleIcons::contact_phonebook, kBlack},
    {"CallOnVar", "",
     R"("Next":null,"VariableType":"Dynamic","Variable":null,"TimeOut":0,"Music":null,"DeviceType":"Phone")",
     "variable_call", ModuleKind::Classic, ModuleIcons::phone_ringing, 0xC800B894},
    {"CallUser", R"("CallOnDevice":"OnPhone")",
     R"("UserToCall":null,"CallOnDevice":"OnPhone","MaxTime":0,"Moh":null,"OntimeOut":null)", "user_call",
     ModuleKind::Classic, ModuleIcons::customer_support, kBlack},
    {"ExtendedQueue", "",
     R"("strategy":"fewestcalls","Predec":null,"MaxTime":0,"MaxCall":0,"RingAgentTime":15,"Pause":5,)"
     R"("PauseAfterAgentHangup":0,"AnnounceFrequency":0,"JoinIfNoAgent":true,"QuitIfNoAgent":false,)"
     R"("AnnouncePosition":false,"AnnounceWaitTime":false,"ReportHoldTime":false,"CallRecording":false,)"
     R"("AgentMessage":null,"QueueInternalNumber":null,"MessageYouAreNext":null,"MessageThereAre":null,)"
     R"("MessageCallsWaiting":null,"MessageHoldTime":null,"MessageMinutes":null,"MessageMinute":null,)"
     R"("MessageThankYou":null,"AgentAcceptMultipleCalls":false,"AgentOnPauseIsUnavailable":true,)"
     R"("AgentOnCallIsUnavailable":true,"AgentRingingIsUnavailable":true,"AgentMuteIsUnavailable":true,)"
     R"("Agents":[],"TimeoutOrMaxCall":null)",
     "extended_queue", ModuleKind::Classic, ModuleIcons::circle_clock, kBlack},
    {"Group", R"("Strategy":"RingAll")",
     R"("Next":null,"Strategy":"RingAll","Moh":null,"RingTime":0,"DetectMobile":false,"BlockMissedCall":false,)"
     R"("AllChild":[])",
     "group", ModuleKind::Classic, ModuleIcons::user_multiple_group, kBlack},
    {"FncGosub", "", R"("Next":null,"DialPlan":null)", "macro_call", ModuleKind::Classic, ModuleIcons::macro_call,
     kBlack},
    {"NumberSelect", "", R"("Next":null,"usePrefix":false)", "number_selection", ModuleKind::Classic, ModuleIcons::list,
     kBlack},
    {"ReadSoundFile", "", R"("Next":null,"File":null)", "read_sound_file", ModuleKind::Classic,
     ModuleIcons::volume_level_high, kBlack},
    {"PersonalDevice", "", R"("Next":null,"Device":"MyPhone","TimeOut":20)", "personal_device", ModuleKind::Classic,
     ModuleIcons::mobile_phone, kBlack},
    {"PersonnalForking", "", R"("Next":null,"CallPhone":true,"CallMobile":true,"CallSecond":true,"TimeOut":25)",
     "personal_forking", ModuleKind::Classic, ModuleIcons::fork, kBlack},
    {"Record", "", R"("Next":null,"FilePrefix":null)", "record", ModuleKind::Classic, ModuleIcons::tape_cassette_record,
     kBlack},
    {"SayNumber", R"("Type":"Number","Mode":"ReadNumber")",
     R"("Next":null,"Type":"Number","Variable":null,"Mode":"ReadNumber")", "read_number", ModuleKind::Classic,
     ModuleIcons::steps_number, kBlack},
    {"SetVar", "", R"("Next":null,"Variable":null,"VariableType":"Dynamic","Value":null)", "set_var",
     ModuleKind::Classic, ModuleIcons::brackets, kBlack},
    {"Wait", R"("WaitTime":"5")", R"("Next":null,"WaitTime":"5")", "wait", ModuleKind::Classic,
     ModuleIcons::circle_clock, kBlack},
    {"Conference", "",
     R"("ConferenceNumber":"0","IsAdmin":false,"IsMarked":false,"Quiet":false,"WaitMarked":false,)"
     R"("EndMarked":false,"AnnounceJoinQuit":true,"PlayDTMF":false,"Pin":null,"MohEmpty":null)",
     "conference", ModuleKind::OnlyOut, ModuleIcons::group_meeting_call, kTerminal},
    {"ExternalCall", R"("CallFrom":"Number")",
     R"("OutboundSDA":null,"ForceCallerIdNumber":false,"CallFrom":"Number","NumberOrVar":null,"Moh":null)",
     "external_call", ModuleKind::OnlyOut, ModuleIcons::outgoing_call, kTerminal},
    {"FncGoto", "", R"("DialPlan":null)", "dialplan_call", ModuleKind::OnlyOut, ModuleIcons::hierarchy, kTerminal},
    {"FncReturn", "", "", "macro_return", ModuleKind::OnlyOut, ModuleIcons::macro_return, kTerminal},
    {"Hangup", "", R"("Raison":"Nothing")", "hangup", ModuleKind::OnlyOut, ModuleIcons::hang_up, kTerminal},
    {"PersonnalVoiceMail", "", R"("Message":"Unavailable")", "personal_voicemail", ModuleKind::OnlyOut,
     ModuleIcons::recording_tape_bubble_circle, kTerminal},
    {"VoiceMail", "", R"("Message":"Unavailable","Destination":"EntrepriseVm")", "voicemail", ModuleKind::OnlyOut,
     ModuleIcons::recording_tape_bubble_circle, kTerminal},
};

std::string minimalInput(const Golden& g)
{
    return test::minimalModuleJson(g.code, g.requiredKeys);
}

// The comma is added only when own keys follow. Answer ends in "note":null,"Next":null and a
// brace, while FncReturn, which has no own keys, closes straight after the note.
std::string expectedOutput(const Golden& g)
{
    return common(g.code) + (*g.ownKeys ? std::string(",") + g.ownKeys : std::string()) + "}";
}

} // namespace

// Only the required keys are supplied, so the remaining values in the output must come from the
// type's defaults. Wait, for example, is given its WaitTime of "5" and has to add Next as null by
// itself.
TEST(ModuleGolden, MinimalObjectsWriteEveryKeyInOrder)
{
    for (const auto& g : kGolden) {
        const ModulePtr m = DialplanModule::fromJson(parseJson(minimalInput(g)));
        const std::string written = dumpJson(m->toJson());
        // A text comparison also catches a key that moved or a number written in another format,
        // which comparing parsed objects could miss.
        EXPECT_EQ(written, expectedOutput(g)) << g.code;
        // What was written reads back to the same text.
        EXPECT_EQ(dumpJson(DialplanModule::fromJson(parseJson(written))->toJson()), written) << g.code;
        EXPECT_EQ(m->moduleType(), g.code);
        EXPECT_EQ(m->defaultLabel(), g.defaultLabel) << g.code;
        EXPECT_EQ(m->kind(), g.kind) << g.code;
        EXPECT_EQ(m->icon(), g.icon) << g.code;
        EXPECT_EQ(m->color(), g.color) << g.code;
    }
}

// A template is what a new module of the type starts from. Its own keys must equal those of the
// minimal object, so a changed default has to be changed in both places.
TEST(ModuleGolden, TemplatesCarryTheirCodeAndTemplateValues)
{
    // Each template written: empty name at (0, 0) with the type's template values.
    for (const auto& g : kGolden) {
        const ModuleTypeEntry* entry = findModuleType(QString::fromLatin1(g.code));
        // The entry is used through this pointer below, so a code absent from the table must end
        // the test here.
        ASSERT_NE(entry, nullptr) << g.code;
        const std::string expected = std::string(R"({"ModuleType":")") + g.code +
                                     R"(","name":"","label":null,"xPos":0.0,"yPos":0.0,"shared":false,"note":null)" +
                                     (*g.ownKeys ? std::string(",") + g.ownKeys : std::string()) + "}";
        EXPECT_EQ(dumpJson(entry->makeTemplate()->toJson()), expected) << g.code;
        EXPECT_EQ(DialplanModuleUtils::getDefaultLabel(QString::fromLatin1(g.code)), g.defaultLabel);
    }
}

// Pins the order of the type table at both ends and shows that a code is matched as a whole, with
// its case and spaces.
TEST(ModuleDispatch, CodesAreTestedInTableOrderAndMatchExactly)
{
    const auto& table = moduleTypeTable();
    // The table may hold more types than kGolden. Such types can only stand between the classic
    // and the terminal block, which is why the terminal codes are counted from the end.
    ASSERT_GE(table.size(), std::size(kGolden));
    EXPECT_EQ(table.front().code, "Start");
    // The classic codes follow "Start" in order; the terminal codes close the table.
    for (std::size_t i = 1; i <= 17; ++i)
        EXPECT_EQ(table[i].code, kGolden[i].code) << i;
    // For i = 0 this compares the seventh entry from the end with row 18, Conference; for i = 6
    // the last entry with row 24, VoiceMail.
    for (std::size_t i = 0; i < 7; ++i)
        EXPECT_EQ(table[table.size() - 7 + i].code, kGolden[18 + i].code) << i;

    // Close variants such as "record" or "Hangup " must not find a type, and neither must the
    // placeholder's own text or an empty code.
    for (const char* code : {"record", "Voicemail", "RAI ", "wait", " Wait", "Hangup ", "NotFound", ""}) {
        const std::string text = std::string(R"({"ModuleType":")") + code + R"(","name":"M","defaultLabel":"x"})";
        const ModulePtr m = DialplanModule::fromJson(parseJson(text));
        EXPECT_EQ(m->kind(), ModuleKind::Fallback) << code;
        // The fallback module keeps the code as it was read, spaces included, and does not correct
        // it.
        EXPECT_EQ(m->moduleType(), code);
    }
}

// A failed read must say where it failed. The path is the JSON key, with a zero-based index for
// list elements and a dot before a nested key.
TEST(ModuleReaders, FailingInputsNameTheKey)
{
    struct Case
    {
        std::string text;
        const char* path;
    };
    // An absent required key, a null in its place and a value of the wrong type all fail under the
    // same key. Values are not converted: the text "30" is no number and "yes" is no boolean. In
    // the list "a", 1 the second element is the wrong one, hence Agents[1].
    const Case cases[] = {
        {R"({"ModuleType":"Wait","name":"M","WaitTime":30})", "WaitTime"},
        {R"({"ModuleType":"Wait","name":"M"})", "WaitTime"},
        {R"({"ModuleType":"CallUser","name":"M"})", "CallOnDevice"},
        {R"({"ModuleType":"CallUser","name":"M","CallOnDevice":null})", "CallOnDevice"},
        {R"({"ModuleType":"Group","name":"M"})", "Strategy"},
        {R"({"ModuleType":"Group","name":"M","Strategy":"Hunt","AllChild":[{"CallTel":true}]})", "AllChild[0].User"},
        {R"({"ModuleType":"SayNumber","name":"M","Mode":"ReadNumber"})", "Type"},
        {R"({"ModuleType":"SayNumber","name":"M","Type":"Number"})", "Mode"},
        {R"({"ModuleType":"ExternalCall","name":"M"})", "CallFrom"},
        {R"({"ModuleType":"NumberSelect","name":"M","usePrefix":"yes"})", "usePrefix"},
        {R"({"ModuleType":"Hangup"})", "name"},
        {R"({"ModuleType":"ExtendedQueue","name":"M","MaxTime":"30"})", "MaxTime"},
        {R"({"ModuleType":"ExtendedQueue","name":"M","Agents":["a",1]})", "Agents[1]"},
        {R"({"ModuleType":"CallOnVar","name":"M","TimeOut":"5"})", "TimeOut"},
        {R"({"ModuleType":"Conference","name":"M","AnnounceJoinQuit":"yes"})", "AnnounceJoinQuit"},
        {R"({"ModuleType":"Record","name":"M","Next":3})", "Next"},
        {R"({"ModuleType":"Start","name":"M","shared":"false"})", "shared"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(failurePath(c.text), QString::fromLatin1(c.path)) << c.text;
}

// Covers input that is accepted though it is not in the usual form: fractions, nulls and keys the
// type does not have.
TEST(ModuleReaders, NumbersAndListsFollowTheRecordRules)
{
    // Null for an optional key acts like an absent one, giving the default strategy and an empty
    // agent list.
    const auto queue = std::dynamic_pointer_cast<const ExtendedQueueModule>(DialplanModule::fromJson(
        parseJson(R"({"ModuleType":"ExtendedQueue","name":"Q","MaxTime":30.9,"strategy":null,"Agents":null})")));
    // The pointer cast gives null if another type was built, so this must hold before the fields
    // are read.
    ASSERT_TRUE(queue);
    // Fractions are cut off, not rounded: 30.9 becomes 30.
    EXPECT_EQ(queue->maxTime, 30);
    EXPECT_EQ(queue->strategy, "fewestcalls");
    EXPECT_TRUE(queue->agents.isEmpty());

    const auto call = std::dynamic_pointer_cast<const UserCallModule>(DialplanModule::fromJson(parseJson(
        R"({"ModuleType":"CallUser","name":"U","CallOnDevice":"OnMobile","MaxTime":12.7,"Next":"Module3"})")));
    ASSERT_TRUE(call);
    EXPECT_EQ(call->maxTime, 12);
    // "Next" is not this type's key: no exit, and it is not written back.
    EXPECT_EQ(call->next, std::nullopt);
    // CallUser writes its link as "OntimeOut", so a "Next" in the input is dropped when the module
    // is saved.
    EXPECT_FALSE(call->toJson().contains("Next"));

    const ModulePtr ret = DialplanModule::fromJson(
        parseJson(R"({"ModuleType":"FncReturn","name":"R","DialPlan":"DialPlan2","Next":"M"})"));
    // Seven is the number of common keys, from ModuleType to note. FncReturn adds none of its own,
    // so both DialPlan and Next are gone.
    EXPECT_EQ(ret->toJson().size(), 7u);
}

// A module stores the enum text it read, even an unknown one, and writes the same text back. Only
// the wrapper's fromName replaces it with a fallback, so opening and saving a dialplan does not
// lose a value this code does not know.
TEST(ModuleEnums, UnknownTextsAreKeptAndFallBackOnlyInTheWrapper)
{
    struct Case
    {
        const char* json;
        const char* key;
        const char* stored;
        QString fallback;
    };
    // Case matters in these texts: "RingAll" is known to the group strategy but unknown to the
    // queue strategy, which spells it "ringall".
    const Case cases[] = {
        {R"({"ModuleType":"AnonymousCall","name":"M","Action":"Transfer"})", "Action", "Transfer",
         AnonymousCallAction::fromName("Transfer").name()},
        {R"({"ModuleType":"AlterCID","name":"M","Action":"changecid"})", "Action", "changecid",
         AlterCIDAction::fromName("changecid").name()},
        {R"({"ModuleType":"CallUser","name":"M","CallOnDevice":"OnFax"})", "CallOnDevice", "OnFax",
         UserCallDevice::fromName("OnFax").name()},
        {R"({"ModuleType":"ExtendedQueue","name":"M","strategy":"RingAll"})", "strategy", "RingAll",
         extended_queue::Strategy::fromName("RingAll").name()},
        {R"({"ModuleType":"Group","name":"M","Strategy":"hunt"})", "Strategy", "hunt",
         GroupModuleStrategy::fromName("hunt").name()},
        {R"({"ModuleType":"PersonalDevice","name":"M","Device":"MyFax"})", "Device", "MyFax",
         personal_device::Device::fromName("MyFax").name()},
        {R"({"ModuleType":"CallOnVar","name":"M","VariableType":"static","DeviceType":"Fax"})", "VariableType",
         "static", variable_call::VarType::fromName("static").name()},
        {R"({"ModuleType":"CallOnVar","name":"M","DeviceType":"Fax"})", "DeviceType", "Fax",
         variable_call::Device::fromName("Fax").name()},
        {R"({"ModuleType":"SetVar","name":"M","VariableType":""})", "VariableType", "",
         set_var::VarType::fromName("").name()},
        {R"({"ModuleType":"SayNumber","name":"M","Type":"Digits","Mode":"Spell"})", "Type", "Digits",
         ReadNumberType::fromName("Digits").name()},
        {R"({"ModuleType":"SayNumber","name":"M","Type":"Digits","Mode":"Spell"})", "Mode", "Spell",
         ReadNumberMode::fromName("Spell").name()},
        {R"({"ModuleType":"ExternalCall","name":"M","CallFrom":"Var"})", "CallFrom", "Var",
         ExternalCallFrom::fromName("Var").name()},
        {R"({"ModuleType":"Hangup","name":"M","Raison":"Later"})", "Raison", "Later",
         HangupMotive::fromName("Later").name()},
        {R"({"ModuleType":"VoiceMail","name":"M","Message":"Hello"})", "Message", "Hello",
         VoicemailMessage::fromName("Hello").name()},
        {R"({"ModuleType":"PersonnalVoiceMail","name":"M","Message":"Hello"})", "Message", "Hello",
         VoicemailMessage::fromName("Hello").name()},
    };
    // Matched to the cases by position, so a new case needs its fallback at the same place. A
    // fallback can differ from the default for an absent key: a queue without a strategy gets
    // "fewestcalls" but an unknown one maps to "ringall", and a voicemail message goes from
    // "Unavailable" to "Nothing".
    const char* expectedFallbacks[] = {"Hangup",     "ChangeCid", "OnPhone", "ringall", "RingAll",
                                       "MyPhone",    "Dynamic",   "Phone",   "Dynamic", "Number",
                                       "ReadNumber", "Number",    "Nothing", "Nothing", "Nothing"};
    std::size_t i = 0;
    for (const auto& c : cases) {
        const json::Json written = DialplanModule::fromJson(parseJson(c.json))->toJson();
        // Compares the stored text, not the fallback.
        EXPECT_EQ(written[c.key], c.stored) << c.json;
        EXPECT_EQ(c.fallback, expectedFallbacks[i++]) << c.json;
    }
}

// Label keys cannot be built from the enum text: "leastrecent" maps to least_recent and
// "last_marked" to follow_last_marked.
TEST(ModuleEnums, KnownTextsMapToTheirValueAndLabel)
{
    EXPECT_EQ(extended_queue::Strategy::fromName("wrandom").labelKey(), "dialplans.modules.extended_queue.wrandom");
    EXPECT_EQ(extended_queue::Strategy::fromName("leastrecent").labelKey(),
              "dialplans.modules.extended_queue.least_recent");
    EXPECT_EQ(ConferenceVideoMode::fromName("last_marked").labelKey(),
              "dialplans.modules.conference.follow_last_marked");
    // The empty text is the stored form of None.
    EXPECT_EQ(ConferenceVideoMode::fromName("").value(), ConferenceVideoModeEnum::None);
    EXPECT_EQ(VoicemailMessage::fromName("BusyThenInstruction").labelKey(),
              "dialplans.modules.voicemail.busy_then_instructions");
    EXPECT_EQ(UserCallDevice::fromName("OnSecondNumber").labelKey(), "dialplans.modules.user_call.secondary_phone");
    // The set_var type shares its label with variable_call instead of having its own.
    EXPECT_EQ(set_var::VarType::fromName("Static").labelKey(), "dialplans.modules.variable_call.static");
    const auto strategies = extended_queue::Strategy::values();
    ASSERT_EQ(strategies.size(), 7);
    // The position in values() is fixed as well; the default strategy stands fourth.
    EXPECT_EQ(strategies[3].name(), "fewestcalls");
}

// copyWith copies the source, lets the function change the copy and returns it, so fields the
// function leaves alone keep their values.
TEST(ModuleCopies, ReplaceOnlyWhatIsGiven)
{
    // The required setting comes first in this constructor, before name and position.
    const auto source = std::make_shared<const ExternalCallModule>("StaticVar", "M4", 3, 5);
    // Not given: kept. Given absent: cleared. Given a value: replaced.
    const auto renamed = copyWith(*source, [](ExternalCallModule& m) { m.name = "M5"; });
    EXPECT_EQ(renamed->callFrom, "StaticVar");
    EXPECT_EQ(renamed->xPos, 3);
    EXPECT_EQ(renamed->moduleType(), "ExternalCall");

    auto withMusic = copyWith(*source, [](ExternalCallModule& m) { m.moh = "jazz"; });
    // Setting nullopt clears the field. This differs from not mentioning it, which would have kept
    // "jazz".
    auto cleared = copyWith(*withMusic, [](ExternalCallModule& m) { m.moh = std::nullopt; });
    EXPECT_EQ(withMusic->moh, QString("jazz"));
    EXPECT_EQ(cleared->moh, std::nullopt);
    EXPECT_EQ(source->moh, std::nullopt);
    // With the name set back to M4, a copy whose music was set and then cleared writes the same
    // text as one that never had any.
    EXPECT_EQ(dumpJson(cleared->toJson()), dumpJson(renamed->withName("M4")->toJson()));
}

// The queue's exit is taken on timeout or when the call limit is reached, so with both limits at 0
// there is no output, even though next is set.
TEST(ExtendedQueueOutputs, ExistOnlyWhileALimitIsSet)
{
    auto target = std::make_shared<const WaitModule>("Module2", "5", 0, 0);
    halix::test::FakeSelection selection{target};

    struct Case
    {
        qint64 maxTime, maxCall;
        int outputs;
    };
    // Either limit is enough: 0/3 and 45/0 each give one output, and 0/0 gives an empty list, not
    // an entry marked as no output.
    for (const Case c : {Case{0, 0, 0}, Case{0, 3, 1}, Case{45, 0, 1}}) {
        auto queue = std::make_shared<ExtendedQueueModule>("Q", 0, 0);
        queue->next = "Module2";
        queue->maxTime = c.maxTime;
        queue->maxCall = c.maxCall;
        const auto outputs = queue->getOutputs(selection, 30);
        ASSERT_EQ(outputs.size(), c.outputs) << c.maxTime << "/" << c.maxCall;
        if (c.outputs) {
            EXPECT_EQ(outputs[0].condition.key, "next");
            EXPECT_EQ(outputs[0].exit.moduleName, QString("Module2"));
            // This is the icon of the Wait module, which shows that the target was found in the
            // selection.
            EXPECT_EQ(outputs[0].exit.icon, ModuleIcons::circle_clock);
        }
    }
}

// The queue uses the ordinary link operations, but its link is saved under "TimeoutOrMaxCall" and
// not "Next".
TEST(ExtendedQueueLinks, WorkOnTimeoutOrMaxCall)
{
    auto queue = std::make_shared<const ExtendedQueueModule>("Q", 0, 0);
    halix::test::FakeSelection selection{queue};
    queue->setNext(selection, "next", "Module5");
    ASSERT_EQ(selection.updates.size(), 1);
    const json::Json linked = selection.updates[0]->toJson();
    EXPECT_EQ(linked["TimeoutOrMaxCall"], "Module5");
    EXPECT_FALSE(linked.contains("Next"));

    // Called on the module now in the dialplan, since the original queue still has no link and
    // removing from it would match nothing.
    selection.dialplan->modules[0]->removeNext(selection, "Module5");
    // The record was not cleared, so the removal is the second entry.
    ASSERT_EQ(selection.updates.size(), 2);
    // A removed link is saved as an empty text, not as null.
    EXPECT_EQ(selection.updates[1]->toJson()["TimeoutOrMaxCall"], "");
}

// A member needs only its User. The first one shows the defaults, CallTel true and the other two
// false; the second shows that given values replace them, and that keys are written in a fixed
// order whatever the order of the input.
TEST(GroupMembers, ReadWithTheirDefaultsAndWriteAllFourKeys)
{
    const ModulePtr m = DialplanModule::fromJson(parseJson(
        R"({"ModuleType":"Group","name":"G","Strategy":"Hunt","AllChild":[{"User":"u1"},{"User":"u2","CallMob":true,"CallTel":false}]})"));
    EXPECT_EQ(dumpJson(m->toJson()["AllChild"]),
              R"([{"User":"u1","CallTel":true,"CallMob":false,"CallSecondary":false},)"
              R"({"User":"u2","CallTel":false,"CallMob":true,"CallSecondary":false}])");
}
