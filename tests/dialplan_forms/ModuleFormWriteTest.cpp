// The write path of the forms: a reported value, applied to the module as it is, gives the
// changed module; a value that does not fit gives nothing.

#include "FormFixture.h"

#include "support/QtPrinters.h"

namespace halix::test {
namespace {

// Runs single reports through ModuleFormChange::apply and compares the whole module JSON before
// and after. Each WriteCase carries a module as JSON, a control id, a reported value and the
// expected JSON, and WritesTheModule builds the module, its form and a dialplan from it. The
// macros below write the module JSON with one or two values left open, so the source and the
// expected result differ just in those values. A last test follows a field that is hidden and
// shown again over several reports, where put and a newly built form link the steps.
struct WriteCase
{
    const char* name;
    const char* module;
    // The id of the control in the form, which is not the JSON key: waitTime writes WaitTime, and
    // userType writes both IsAdmin and IsMarked.
    const char* id;
    // The kind held here matters as much as the content: a switch takes a bool and a text control
    // takes text, and the wrong kind is refused.
    ControlValue value;
    // The module's JSON after the change; null when the change is refused.
    const char* expected;
};

// GoogleTest uses this to show the parameter in its output; without it the case would be printed
// as raw bytes.
std::ostream& operator<<(std::ostream& os, const WriteCase& c)
{
    return os << c.name;
}

class ModuleFormWrite : public ::testing::TestWithParam<WriteCase>
{
};

TEST_P(ModuleFormWrite, WritesTheModule)
{
    const WriteCase& c = GetParam();
    const ModulePtr module = DialplanModule::fromJson(parseText(c.module));
    const Dialplan dialplan = dialplanOf({module});
    const ModuleConfig form = module->getConfig(fixtureContext());
    const ModulePtr changed = ModuleFormChange::apply(form, *module, dialplan, QString::fromLatin1(c.id), c.value);
    // A refusal must give a null module. Returning here also keeps the null expected text away
    // from parseText below.
    if (!c.expected) {
        EXPECT_FALSE(changed);
        return;
    }
    ASSERT_TRUE(changed);
    // The expected text is parsed and dumped again, so its spacing has no influence. Comparing the
    // whole object also catches a change to a key the control should leave alone.
    EXPECT_EQ(json::dump(changed->toJson()).toStdString(), json::dump(parseText(c.expected)).toStdString());
    // The source module is never changed.
    EXPECT_EQ(json::dump(module->toJson()).toStdString(), json::dump(parseText(c.module)).toStdString());
}

// Modules written in full so the expected JSON shows every key.
#define WAIT(t)                                                                                                                  \
    R"({"ModuleType":"Wait","name":"W","label":null,"xPos":1.0,"yPos":2.0,"shared":false,"note":null,"Next":"X","WaitTime":")" t \
    R"("})"
// The argument is placed as raw JSON, so a caller passes either null or a quoted text such as
// R"("Shop")". That lets the cases tell an absent name from an empty one.
#define CID(n)                                                                                                                                               \
    R"({"ModuleType":"AlterCID","name":"A","label":"L","xPos":1.0,"yPos":2.0,"shared":false,"note":null,"Next":null,"Action":"ChangeCid","CallerIdName":)" n \
    R"(,"CallerIdNumber":null})"
// Both arguments are bare true or false, first IsAdmin, then IsMarked.
#define CONF(a, m)                                                                                                                               \
    R"({"ModuleType":"Conference","name":"C","label":null,"xPos":1.0,"yPos":2.0,"shared":false,"note":null,"ConferenceNumber":"0","IsAdmin":)" a \
    R"(,"IsMarked":)" m                                                                                                                          \
    R"(,"Quiet":false,"WaitMarked":false,"EndMarked":false,"AnnounceJoinQuit":true,"PlayDTMF":false,"Pin":null,"MohEmpty":null})"
// The two arguments differ in form: the type is placed inside quotes that the macro supplies,
// while the variable is raw JSON and brings its own quotes or is null.
#define RN(t, v)                                                                                                                   \
    R"({"ModuleType":"SayNumber","name":"R","label":null,"xPos":1.0,"yPos":2.0,"shared":false,"note":null,"Next":null,"Type":")" t \
    R"(","Variable":)" v R"(,"Mode":"ReadNumber"})"
// User and music are raw JSON, quoted or null. The time is a bare number, so MaxTime must be
// written as 45 and not as "45".
#define UC(u, t, m)                                                                                                        \
    R"({"ModuleType":"CallUser","name":"U","label":null,"xPos":1.0,"yPos":2.0,"shared":false,"note":null,"UserToCall":)" u \
    R"(,"CallOnDevice":"OnPhone","MaxTime":)" t R"(,"Moh":)" m R"(,"OntimeOut":null})"
// The action comes first in the argument list although the label stands first in the text. The
// action gets its quotes here; the label is raw JSON.
#define ANON(a, l)                                                                                                     \
    R"({"ModuleType":"AnonymousCall","name":"N","label":)" l                                                           \
    R"(,"xPos":1.0,"yPos":2.0,"shared":false,"note":null,"Next":null,"Action":")" a R"("})"
#define RSF(f)                                                                                                                        \
    R"({"ModuleType":"ReadSoundFile","name":"F","label":null,"xPos":1.0,"yPos":2.0,"shared":false,"note":null,"Next":null,"File":)" f \
    R"(})"
#define MCALL(d)                                                                                                                     \
    R"({"ModuleType":"FncGosub","name":"M","label":null,"xPos":1.0,"yPos":2.0,"shared":false,"note":null,"Next":null,"DialPlan":)" d \
    R"(})"
// The quotes are part of the macro, so a destination is given as plain text and cannot be null.
#define VMAIL(d)                                                                                                                                      \
    R"({"ModuleType":"VoiceMail","name":"V","label":null,"xPos":1.0,"yPos":2.0,"shared":false,"note":null,"Message":"Unavailable","Destination":")" d \
    R"("})"
// Takes a bare true or false; the other two switches stay true, so a write to the wrong one shows
// up.
#define FORK(p)                                                                                                                               \
    R"({"ModuleType":"PersonnalForking","name":"P","label":null,"xPos":1.0,"yPos":2.0,"shared":false,"note":null,"Next":null,"CallPhone":)" p \
    R"(,"CallMobile":true,"CallSecond":true,"TimeOut":25})"

// Clearing a text or choosing none writes "" and not null. A role sets both flags: Organizer turns
// IsAdmin true, IsMarked false into false, true. Choosing CallerIdNumber or DialedNumber turns
// Variable "123" or null into "", while StaticVar and Number keep what is there. An Action outside
// the choices, Transfer, survives an edit of the label and is replaced when a choice is reported.
// Refusals cover a label of 27 characters, a value outside the list, a value of the wrong kind and
// a control the form does not have.
INSTANTIATE_TEST_SUITE_P(
    Writes, ModuleFormWrite,
    ::testing::Values(
        WriteCase{"WaitSixtyIsDecimalText", WAIT("5"), "waitTime", s("60"), WAIT("60")},
        WriteCase{"WaitUnlimitedIsZero", WAIT("5"), "waitTime", s("0"), WAIT("0")},
        WriteCase{"WaitOffListRefused", WAIT("5"), "waitTime", s("7"), nullptr},
        WriteCase{"ClearedTextIsEmptyNotNull", CID(R"("Shop")"), "callerIDName", s(""), CID(R"("")")},
        WriteCase{"TypedTextKeptAsTyped", CID("null"), "callerIDName", s(" Shop "), CID(R"(" Shop ")")},
        WriteCase{
            "ClearedLabelIsEmpty", CID("null"), "label", s(""),
            R"({"ModuleType":"AlterCID","name":"A","label":"","xPos":1.0,"yPos":2.0,"shared":false,"note":null,"Next":null,"Action":"ChangeCid","CallerIdName":null,"CallerIdNumber":null})"},
        WriteCase{"LabelOverTwentySixRefused", CID("null"), "label", s("abcdefghijklmnopqrstuvwxyz0"), nullptr},
        WriteCase{
            "NoteOnAnyType", WAIT("5"), "note", s("line"),
            R"({"ModuleType":"Wait","name":"W","label":null,"xPos":1.0,"yPos":2.0,"shared":false,"note":"line","Next":"X","WaitTime":"5"})"},
        WriteCase{"OrganizerOnAdministratorSetsBothFlags", CONF("true", "false"), "userType", s("Organizer"),
                  CONF("false", "true")},
        WriteCase{"AttendeeClearsBothFlags", CONF("true", "true"), "userType", s("Attendee"), CONF("false", "false")},
        WriteCase{"BothRoles", CONF("false", "false"), "userType", s("OrganizerAdministrator"), CONF("true", "true")},
        WriteCase{"CallerNumberEmptiesVariable", RN("Number", R"("123")"), "type", s("CallerIdNumber"),
                  RN("CallerIdNumber", R"("")")},
        WriteCase{"DialledNumberEmptiesAbsentVariable", RN("Number", "null"), "type", s("DialedNumber"),
                  RN("DialedNumber", R"("")")},
        WriteCase{"StaticVarKeepsVariable", RN("Number", R"("123")"), "type", s("StaticVar"),
                  RN("StaticVar", R"("123")")},
        WriteCase{"NumberKeepsAbsentVariable", RN("CallerIdNumber", "null"), "type", s("Number"), RN("Number", "null")},
        WriteCase{"UserNoneIsEmpty", UC(R"("u101")", "0", "null"), "user", s(""), UC(R"("")", "0", "null")},
        WriteCase{"UserFromList", UC("null", "0", "null"), "user", s("u102"), UC(R"("u102")", "0", "null")},
        WriteCase{"UserOutsideListRefused", UC("null", "0", "null"), "user", s("ghost"), nullptr},
        WriteCase{"MaxTimeIsANumber", UC("null", "0", "null"), "maxTime", s("45"), UC("null", "45", "null")},
        WriteCase{"MusicNoneIsEmpty", UC("null", "0", R"("attente.wav")"), "moh", s(""), UC("null", "0", R"("")")},
        WriteCase{"SoundFileNoneIsEmpty", RSF("null"), "file", s(""), RSF(R"("")")},
        WriteCase{"SoundFileChosen", RSF("null"), "file", s("welcome.mp3"), RSF(R"("welcome.mp3")")},
        WriteCase{"DialplanNoneIsEmpty", MCALL(R"("main")"), "dialplan", s(""), MCALL(R"("")")},
        WriteCase{"DialplanChosen", MCALL("null"), "dialplan", s("backup"), MCALL(R"("backup")")},
        WriteCase{"DestinationGroup", VMAIL("EntrepriseVm"), "destination", s("support"), VMAIL("support")},
        WriteCase{"UnknownActionStaysUntilChosen", ANON("Transfer", "null"), "label", s("x"),
                  ANON("Transfer", R"("x")")},
        WriteCase{"UnknownActionReplacedWhenChosen", ANON("Transfer", "null"), "action", s("RequestInfoAndContinue"),
                  ANON("RequestInfoAndContinue", "null")},
        WriteCase{"SwitchOff", FORK("true"), "callPhone", false, FORK("false")},
        WriteCase{"SwitchGivenTextRefused", FORK("true"), "callPhone", s("false"), nullptr},
        WriteCase{"TextGivenStateRefused", CID("null"), "callerIDName", true, nullptr},
        WriteCase{"UnknownControlRefused", WAIT("5"), "maxTime", s("5"), nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

#undef WAIT
#undef CID
#undef CONF
#undef RN
#undef UC
#undef ANON
#undef RSF
#undef MCALL
#undef VMAIL
#undef FORK

TEST(ModuleFormVisibility, CallerNumberHidesTheFieldAndNumberShowsItEmpty)
{
    auto module = DialplanModule::fromJson(
        parseText(R"({"ModuleType":"SayNumber","name":"R","Type":"Number","Variable":"42","Mode":"ReadNumber"})"));
    // Not const, since put replaces the module in it between the reports.
    Dialplan dialplan = dialplanOf({module});
    const auto context = fixtureContext();

    ModulePtr changed = ModuleFormChange::apply(module->getConfig(context), *module, dialplan, QStringLiteral("type"),
                                                QStringLiteral("CallerIdNumber"));
    ASSERT_TRUE(changed);
    // The next apply looks the module up by name in the dialplan, so the new type has to be stored
    // before the hidden field is tried.
    put(dialplan, changed);
    // Visibility is settled when a form is built. The first form was made for Number and would
    // still show the field, so a new one is needed.
    ModuleConfig form = changed->getConfig(context);
    EXPECT_FALSE(form.findControl(QStringLiteral("variable"))->visible);
    // A hidden field takes no report.
    EXPECT_FALSE(ModuleFormChange::apply(form, *changed, dialplan, QStringLiteral("variable"), QStringLiteral("9")));

    changed = ModuleFormChange::apply(form, *changed, dialplan, QStringLiteral("type"), QStringLiteral("Number"));
    ASSERT_TRUE(changed);
    // The form is read straight from the returned module; no further report follows, so the
    // dialplan need not be updated.
    form = changed->getConfig(context);
    const ModuleControl* field = form.findControl(QStringLiteral("variable"));
    EXPECT_TRUE(field->visible);
    // The 42 does not come back: choosing CallerIdNumber had already emptied the variable, and
    // choosing Number leaves it as it finds it. In Qt a null QString equals an empty one, so the
    // comparison holds for both.
    EXPECT_EQ(field->value, QString());
}

} // namespace
} // namespace halix::test
