/*
 * Checks how the conditional module types travel between JSON and C++ objects. One table row per
 * type holds its code, the keys it writes, its labels, icon and color; several tests build input
 * and expected text from that table and compare the dumped output as text, so key order and number
 * format count. Other tests bring their own JSON: rejected values and the path reported, nulls and
 * defaults, a full dialplan, keys that are read but not written, copies, and unknown enumeration
 * texts. A new conditional type needs a row at its place in the dispatch order.
 */
#include "Printers.h"
#include "dialplan/TestJson.h"

#include "models/dialplan/DialplanModuleUtils.h"
#include "models/dialplan/Dialplans.h"
#include "models/dialplan/ModuleTypeTable.h"
#include "models/dialplan/module/conditional/ConditionalModules.h"

#include <gtest/gtest.h>

using namespace halix;
using halix::test::dumpJson;
using halix::test::failurePath;
using halix::test::parseJson;

namespace {

// What one module type must give. An empty requiredKeys means that the code and a name are enough
// to read the type; IntelligentRAI is the one row that needs more.
struct Golden
{
    const char* code;
    const char* requiredKeys; // own keys the reader needs, as JSON members
    const char* ownKeys;      // everything written after the common keys
    const char* defaultLabel;
    ModuleIcon icon;
    QRgb color;
    const char* onTrueLabel;
    const char* onFalseLabel;
};

// QRgb is laid out as 0xAARRGGBB, so the leading C8 is an alpha of 200 out of 255. SimpleQueue,
// with FF, is the one opaque color in the table.
constexpr QRgb kConditional = 0xC86C5CE7;

// The default voice and AI name are taken from the module's own constants, so changing them there
// does not break the expected text. The other values, such as "normal" and "fr", are spelled out
// and do have to follow a change of default.
std::string smartRaiKeys()
{
    return std::string(R"("OnTrue":null,"OnFalse":null,"voiceId":")") + SmartRAIModule::kVoices[0].id +
           R"(","voiceSpeed":"normal","language":"fr","iaName":")" + SmartRAIModule::kDefaultAiName +
           R"(","entrepriseName":"ACME","choices":[])";
}

// The table below keeps a pointer into this string, so it must be defined first and stay
// unchanged: objects of one source file are initialized in the order they are written, and a later
// definition would leave the table pointing at a string not yet built.
const std::string kSmartRaiKeys = smartRaiKeys();

// In dispatch order.
const Golden kGolden[] = {
    {"AdvancedRAI", "", R"("TimeOut":0,"Message":null,"Variable":null,"AllChoix":[],"OnSuccess":null,"OnError":null)",
     "advanced_rai", ModuleIcons::ai_prompt_spark, kConditional, "success", "error"},
    {"DayNight", "", R"("Number":"51","Internal":null,"External":null)", "day_night",
     ModuleIcons::warning_crescent_moon, kConditional, "day", "night"},
    {"Holiday", "", R"("AllDays":[],"DuringHoliday":null,"OutsideHoliday":null)", "holidays", ModuleIcons::beach,
     kConditional, "holiday", "at_work"},
    {"IntelligentRAI", R"("entrepriseName":"ACME")", kSmartRaiKeys.c_str(), "smart_rai", ModuleIcons::ai_prompt_spark,
     0xC80984E3, "onTrue", "onFalse"},
    {"InternalExternalCall", "", R"("Internal":null,"External":null)", "origin", ModuleIcons::location_pin,
     kConditional, "internal", "external"},
    {"MyPhoneStatus", "", R"("OnIdle":null,"OnBusy":null,"OnRinging":null,"OnUnavailable":null)", "personal_status",
     ModuleIcons::user_check_validate, kConditional, "onTrue", "onFalse"},
    {"OfficeHour", "", R"("BusinessHours":[],"DuringOfficeHour":null,"OutsideOfficeHour":null)", "office_hours",
     ModuleIcons::watch_circle_time, kConditional, "onTrue", "onFalse"},
    {"OutboundAPI", "", R"("URL":null,"AllVars":[],"OnSuccess":null,"OnError":null)", "outbound_api", ModuleIcons::chip,
     kConditional, "onTrue", "onFalse"},
    {"RAI", "", R"("OnTrue":null,"OnFalse":null,"TimeOut":0,"Message":null,"AllChoix":[],"OnTimeout":null)", "rai",
     ModuleIcons::steps_number, kConditional, "onTrue", "onFalse"},
    {"ReadKey", "", R"("Size":1,"TimeOut":15,"Variable":null,"VariableType":"Static","OnReadOk":null,"OnTimeOut":null)",
     "read_keys", ModuleIcons::asterisk, kConditional, "next", "timeout"},
    {"SimpleQueue", "", R"("Predec":null,"MaxTime":0,"MaxCall":0,"Next":null,"TimeoutOrMaxCall":null)", "simple_queue",
     ModuleIcons::circle_clock, 0xFFFCA503, "next", "timeout"},
    {"TestStatut", "", R"("UserTested":[],"PhoneAvailable":null,"PhoneNotAvailable":null,"type":"available")",
     "test_status", ModuleIcons::user_check_validate, kConditional, "onTrue", "onFalse"},
    {"UserGroup", "", R"("AllChild":[],"NextInGroup":null,"NextNotInGroup":null)", "users_group",
     ModuleIcons::user_multiple_group, kConditional, "included", "not_included"},
    {"VarCondition", "",
     R"("OnTrue":null,"OnFalse":null,"VariableType":"CustomDynamic","CustomVar":null,"Operation":"Equal",)"
     R"("Value":null)",
     "var_condition", ModuleIcons::question_computer, kConditional, "onTrue", "onFalse"},
};

// For RAI this is {"ModuleType":"RAI","name":"M"}; the required keys, where a row has them, follow
// the name.
std::string minimalInput(const Golden& g)
{
    return test::minimalModuleJson(g.code, g.requiredKeys);
}

// Puts the common keys first and the type's own keys after them, as the writer does. The position
// is passed as text and used for both xPos and yPos, since "-1.0" and "-1" would differ in a
// comparison of dumps. The defaults fit an object read from minimal input.
std::string expectedOutput(const Golden& g, const char* name = "M", const char* position = "-1.0")
{
    return std::string(R"({"ModuleType":")") + g.code + R"(","name":")" + name + R"(","label":null,"xPos":)" +
           position + R"(,"yPos":)" + position + R"(,"shared":false,"note":null,)" + g.ownKeys + "}";
}

} // namespace

// Reads each type from its smallest input, so that every value beyond the name and the required
// keys comes from the reader's defaults, and compares the result with its table row. Keys without
// a value are still written, as null or an empty list.
TEST(ConditionalTypes, MinimalObjectsReadWithDefaultsAndWriteEveryKeyInOrder)
{
    for (const Golden& g : kGolden) {
        const ModulePtr m = DialplanModule::fromJson(parseJson(minimalInput(g)));
        EXPECT_EQ(dumpJson(m->toJson()), expectedOutput(g)) << g.code;
        EXPECT_EQ(m->kind(), ModuleKind::Conditional) << g.code;
        EXPECT_EQ(m->moduleType(), QString::fromLatin1(g.code));
        EXPECT_EQ(m->defaultLabel(), QString::fromLatin1(g.defaultLabel)) << g.code;
        EXPECT_EQ(m->icon(), g.icon) << g.code;
        EXPECT_EQ(m->color(), g.color) << g.code;
        // A cast to a reference throws std::bad_cast when the module is not a ConditionalModule,
        // which fails the test here rather than going on with a null pointer.
        const auto& conditional = dynamic_cast<const ConditionalModule&>(*m);
        EXPECT_EQ(conditional.onTrueLabel(), QString::fromLatin1(g.onTrueLabel)) << g.code;
        EXPECT_EQ(conditional.onFalseLabel(), QString::fromLatin1(g.onFalseLabel)) << g.code;
        // The label looked up by code alone must agree with the one the module object gives.
        EXPECT_EQ(DialplanModuleUtils::getDefaultLabel(QString::fromLatin1(g.code)),
                  QString::fromLatin1(g.defaultLabel));
    }
}

// Compares a freshly made template with the output for a minimal object, which ties the C++ member
// defaults to those of the reader. Two things differ: a template has an empty name, and it sits at
// 0.0 where the reader puts -1.0 for an absent position.
TEST(ConditionalTypes, TemplatesHoldTheReaderDefaults)
{
    for (const Golden& g : kGolden) {
        const ModuleTypeEntry* entry = findModuleType(QString::fromLatin1(g.code));
        // The entry is used on the next line, so a code that is not found has to end the test
        // here.
        ASSERT_NE(entry, nullptr) << g.code;
        const ModulePtr made = entry->makeTemplate();
        std::string expected = expectedOutput(g, "", "0.0");
        // The 23 characters replaced are the quoted key (16), the colon (1) and the quoted ACME
        // (6). The count must change with the key or the sample name.
        if (std::string(g.code) == "IntelligentRAI") // the company name has no default
            expected.replace(expected.find(R"("entrepriseName":"ACME")"), 23, R"("entrepriseName":"")");
        EXPECT_EQ(dumpJson(made->toJson()), expected) << g.code;
    }
}

// Comparing whole vectors catches a missing type, an extra one and a changed order alike, so the
// rows of kGolden have to stay in the order of conditionalModuleTypes().
TEST(ConditionalTypes, DispatchOrderFollowsTheTable)
{
    std::vector<std::string> codes;
    for (const auto& entry : conditionalModuleTypes())
        codes.push_back(entry.code.toStdString());
    std::vector<std::string> expected;
    for (const Golden& g : kGolden)
        expected.push_back(g.code);
    EXPECT_EQ(codes, expected);
}

// A value of the wrong JSON type must stop the read and name the place. The helper gives "<read>"
// when the text is accepted, so a reader that turns lenient shows up as a mismatch of paths.
TEST(ConditionalTypes, WrongValuesFailWithThePathOfTheKey)
{
    struct Case
    {
        const char* text;
        const char* path;
    };
    // List positions in a path count from 0 and the inner key follows a dot, as in
    // AllChoix[0].Key. An absent key is reported like a wrong one: name, entrepriseName and the
    // Action of a RAI choice have no default. For entrepriseName a null fails too.
    const Case cases[] = {
        {R"({"ModuleType":"RAI"})", "name"},
        {R"({"ModuleType":"RAI","name":"M","TimeOut":"5"})", "TimeOut"},
        {R"({"ModuleType":"RAI","name":"M","AllChoix":{}})", "AllChoix"},
        {R"({"ModuleType":"RAI","name":"M","AllChoix":[{"Label":"a","Key":"1"}]})", "AllChoix[0].Action"},
        {R"({"ModuleType":"RAI","name":"M","AllChoix":[{"Label":"a","Key":1,"Action":""}]})", "AllChoix[0].Key"},
        {R"({"ModuleType":"RAI","name":"M","OnTimeout":5})", "OnTimeout"},
        {R"({"ModuleType":"AdvancedRAI","name":"M","AllChoix":[{"Key":"1","Value":2}]})", "AllChoix[0].Value"},
        {R"({"ModuleType":"AdvancedRAI","name":"M","Variable":[]})", "Variable"},
        {R"({"ModuleType":"IntelligentRAI","name":"M"})", "entrepriseName"},
        {R"({"ModuleType":"IntelligentRAI","name":"M","entrepriseName":null})", "entrepriseName"},
        {R"({"ModuleType":"IntelligentRAI","name":"M","entrepriseName":"A","choices":[{"code":1}]})",
         "choices[0].code"},
        {R"({"ModuleType":"IntelligentRAI","name":"M","entrepriseName":"A","choices":[{"outgoing":true}]})",
         "choices[0].outgoing"},
        {R"({"ModuleType":"MyPhoneStatus","name":"M","OnBusy":3})", "OnBusy"},
        {R"({"ModuleType":"ReadKey","name":"M","Size":"2"})", "Size"},
        {R"({"ModuleType":"OutboundAPI","name":"M","AllVars":["x"]})", "AllVars[0]"},
        {R"({"ModuleType":"OutboundAPI","name":"M","AllVars":[{"Content":7}]})", "AllVars[0].Content"},
        {R"({"ModuleType":"OutboundAPI","name":"M","selectedTypeKey":1})", "selectedTypeKey"},
        {R"({"ModuleType":"VarCondition","name":"M","Operation":1})", "Operation"},
        {R"({"ModuleType":"OfficeHour","name":"M","BusinessHours":[1]})", "BusinessHours[0]"},
        {R"({"ModuleType":"OfficeHour","name":"M","BusinessHours":[{"Activ":"yes"}]})", "BusinessHours[0].Activ"},
        {R"({"ModuleType":"OfficeHour","name":"M","DuringOfficeHour":1})", "DuringOfficeHour"},
        {R"({"ModuleType":"Holiday","name":"M","AllDays":[1]})", "AllDays[0]"},
        {R"({"ModuleType":"Holiday","name":"M","alsaceMoselle":"true"})", "alsaceMoselle"},
        {R"({"ModuleType":"Holiday","name":"M","yearInput":2030})", "yearInput"},
        {R"({"ModuleType":"DayNight","name":"M","Number":51})", "Number"},
        {R"({"ModuleType":"InternalExternalCall","name":"M","External":false})", "External"},
        {R"({"ModuleType":"TestStatut","name":"M","UserTested":"a"})", "UserTested"},
        {R"({"ModuleType":"TestStatut","name":"M","type":1})", "type"},
        {R"({"ModuleType":"SimpleQueue","name":"M","MaxCall":"2"})", "MaxCall"},
        {R"({"ModuleType":"UserGroup","name":"M","AllChild":[1]})", "AllChild[0]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(failurePath(c.text), QString::fromLatin1(c.path)) << c.text;
}

// Covers the values the reader changes instead of refusing. Keys that are null or absent take the
// default, both in the module and in its nested records, and a fraction given for an integer field
// loses its decimals.
TEST(ConditionalTypes, NullsTakeDefaultsAndNumbersAreTruncated)
{
    // Size 2.9 becomes 2, not 3. The null TimeOut gives 15 and the null VariableType gives
    // "Static", while the integer xPos 3 is written as 3.0 because positions are floating point.
    const ModulePtr m = DialplanModule::fromJson(
        parseJson(R"({"ModuleType":"ReadKey","name":"M","Size":2.9,"TimeOut":null,"VariableType":null,"xPos":3})"));
    EXPECT_EQ(dumpJson(m->toJson()),
              R"({"ModuleType":"ReadKey","name":"M","label":null,"xPos":3.0,"yPos":-1.0,"shared":false,"note":null,)"
              R"("Size":2,"TimeOut":15,"Variable":null,"VariableType":"Static","OnReadOk":null,"OnTimeOut":null})");

    // An empty slot becomes Monday from 8:00 to 12:00 and active. The second slot keeps its
    // Friday, and its null Activ also turns into true, so null does not mean switched off.
    const ModulePtr slot = DialplanModule::fromJson(
        parseJson(R"({"ModuleType":"OfficeHour","name":"M","BusinessHours":[{},{"Activ":null,"Day":"Friday"}]})"));
    EXPECT_EQ(dumpJson(slot->toJson()["BusinessHours"]),
              R"([{"Activ":true,"Day":"Monday","From":"8:00","To":"12:00"},)"
              R"({"Activ":true,"Day":"Friday","From":"8:00","To":"12:00"}])");

    // An empty row gets a Content but no name: VarName stays null, and the writer keeps the key.
    const ModulePtr vars = DialplanModule::fromJson(
        parseJson(R"({"ModuleType":"OutboundAPI","name":"M","AllVars":[{},{"VarName":"n","Content":"${EXTEN}"}]})"));
    EXPECT_EQ(dumpJson(vars->toJson()["AllVars"]),
              R"([{"VarName":null,"Content":"${CALLERID(Name)}"},{"VarName":"n","Content":"${EXTEN}"}])");

    // For an empty choice only code falls back to an empty text; its other four fields stay null.
    const ModulePtr smart = DialplanModule::fromJson(parseJson(
        R"({"ModuleType":"IntelligentRAI","name":"M","entrepriseName":"A","voiceSpeed":null,"choices":[{}]})"));
    EXPECT_EQ(dumpJson(smart->toJson()["choices"]),
              R"([{"code":"","name":null,"explain":null,"example":null,"outgoing":null}])");
    EXPECT_EQ(smart->toJson()["voiceSpeed"], "normal");
}

// One module of every conditional type with every key given, in a dialplan beside the start
// module: written back byte for byte.
TEST(ConditionalTypes, AFullDialplanWritesBackByteForByte)
{
    // The values differ from the reader's defaults, so a common key lost on the way would show in
    // the output. The text ends in a comma, so the own keys passed to the lambda below must not be
    // empty.
    const std::string common = R"("label":"L","xPos":2.0,"yPos":7.5,"shared":true,"note":"n",)";
    auto module = [&](const char* code, const char* name, const char* own) {
        return std::string(R"({"ModuleType":")") + code + R"(","name":")" + name + "\"," + common + own + "}";
    };
    // Own keys stand in the order the writer uses, and whole positions are spelled 2.0, because
    // the input text itself is the expected output. Empty texts and nulls are mixed on purpose in
    // the link keys: "OnError":"" must come back as "" and not as null.
    const std::string modules[] = {
        R"({"ModuleType":"Start","name":"Module0","label":null,"xPos":10.0,"yPos":1.0,"shared":false,"note":null,)"
        R"("StartWith":"Module1"})",
        module("AdvancedRAI", "Module1",
               R"("TimeOut":30,"Message":"intro","Variable":"choice","AllChoix":[{"Key":"1","Value":"sales"},)"
               R"({"Key":"007","Value":""}],"OnSuccess":"Module2","OnError":"")"),
        module("DayNight", "Module2", R"("Number":"52","Internal":"Module3","External":"Module4")"),
        module("Holiday", "Module3",
               R"("AllDays":["1/1/2026","25/12/2026"],"DuringHoliday":"Module4","OutsideHoliday":null)"),
        module("IntelligentRAI", "Module4",
               R"("OnTrue":"x","OnFalse":null,"voiceId":"v","voiceSpeed":"fast","language":"es","iaName":"Ana",)"
               R"("entrepriseName":"ACME","choices":[{"code":"0","name":"Sales","explain":"e","example":"x",)"
               R"("outgoing":"Module5"},{"code":"1","name":null,"explain":null,"example":null,"outgoing":null}])"),
        module("InternalExternalCall", "Module5", R"("Internal":"Module6","External":"Module6")"),
        module("MyPhoneStatus", "Module6",
               R"("OnIdle":"Module7","OnBusy":"","OnRinging":null,"OnUnavailable":"Module8")"),
        module("OfficeHour", "Module7",
               R"("BusinessHours":[{"Activ":false,"Day":"Tuesday","From":"9:05","To":"17:30"}],)"
               R"("DuringOfficeHour":"Module8","OutsideOfficeHour":"Module9")"),
        module("OutboundAPI", "Module8",
               R"("URL":"https://example.org/hook","AllVars":[{"VarName":"num","Content":"${EXTEN}"},)"
               R"({"VarName":null,"Content":"${MChan}"}],"OnSuccess":"Module9","OnError":null)"),
        module("RAI", "Module9",
               R"("OnTrue":null,"OnFalse":"z","TimeOut":1,"Message":null,"AllChoix":[{"Label":"a","Key":"1",)"
               R"("Action":"Module10"},{"Label":"","Key":"2","Action":""}],"OnTimeout":"Module11")"),
        module("ReadKey", "Module10",
               R"("Size":4,"TimeOut":0,"Variable":"v","VariableType":"Other","OnReadOk":"Module11",)"
               R"("OnTimeOut":"Module12")"),
        module("SimpleQueue", "Module11",
               R"("Predec":"hold","MaxTime":60,"MaxCall":3,"Next":"Module12","TimeoutOrMaxCall":"Module13")"),
        module("TestStatut", "Module12",
               R"("UserTested":["alice","bob"],"PhoneAvailable":"Module13","PhoneNotAvailable":null,)"
               R"("type":"connectok")"),
        module("UserGroup", "Module13", R"("AllChild":["bob"],"NextInGroup":"Module14","NextNotInGroup":"")"),
        module("VarCondition", "Module14",
               R"("OnTrue":"Module0","OnFalse":null,"VariableType":"Sda","CustomVar":"","Operation":"EndWith",)"
               R"("Value":"42")"),
    };
    // The document is put together without spaces or line breaks, as the dump writes it; the comma
    // goes before every module but the first.
    std::string text = R"({"AllDialPlans":[{"name":"DialPlan1","label":"Main","modules":[)";
    for (std::size_t i = 0; i < std::size(modules); ++i)
        text += (i ? "," : "") + modules[i];
    text += R"(],"allowedUsers":[]}]})";

    const Dialplans dialplans = Dialplans::fromJson(parseJson(text));
    // The start module and the 14 conditional types make 15.
    ASSERT_EQ(dialplans.allDialPlans[0].modules.size(), 15);
    EXPECT_EQ(dumpJson(dialplans.toJson()), text);
}

// These keys are accepted on input and held in the object, but the writer leaves them out, so
// their values do not survive a write and a new read.
TEST(ConditionalTypes, FormOnlyKeysAreReadButNeverWritten)
{
    const ModulePtr holidays = DialplanModule::fromJson(
        parseJson(R"({"ModuleType":"Holiday","name":"M","alsaceMoselle":true,"yearInput":"2030"})"));
    const auto& h = dynamic_cast<const HolidaysModule&>(*holidays);
    EXPECT_TRUE(h.alsaceMoselle);
    EXPECT_EQ(h.yearInput, "2030");
    const json::Json written = holidays->toJson();
    EXPECT_FALSE(written.contains("alsaceMoselle"));
    EXPECT_FALSE(written.contains("yearInput"));
    // Reading the written object back shows the loss: true becomes false, and "2030" becomes the
    // default "2034".
    const ModulePtr reread = DialplanModule::fromJson(written);
    const auto& again = dynamic_cast<const HolidaysModule&>(*reread);
    EXPECT_FALSE(again.alsaceMoselle);
    EXPECT_EQ(again.yearInput, "2034");

    const ModulePtr api =
        DialplanModule::fromJson(parseJson(R"({"ModuleType":"OutboundAPI","name":"M","selectedTypeKey":"${EXTEN}"})"));
    EXPECT_EQ(dynamic_cast<const OutboundAPIModule&>(*api).selectedTypeKey, QString("${EXTEN}"));
    EXPECT_FALSE(api->toJson().contains("selectedTypeKey"));
    // A null selects the same entry that an empty AllVars row gets as its Content.
    const ModulePtr apiNull =
        DialplanModule::fromJson(parseJson(R"({"ModuleType":"OutboundAPI","name":"M","selectedTypeKey":null})"));
    EXPECT_EQ(dynamic_cast<const OutboundAPIModule&>(*apiNull).selectedTypeKey, QString("${CALLERID(Name)}"));
}

// Checks that copyWith changes only what the given function touches: the rest comes from the
// source, and the source itself stays as it was, down to the records inside its lists.
TEST(ConditionalTypes, CopiesKeepTypeLabelsAndNestedRecordsOfTheSource)
{
    const ModulePtr source = DialplanModule::fromJson(parseJson(
        R"({"ModuleType":"ReadKey","name":"M","defaultLabel":"own","OnReadOk":"A","OnTimeOut":"B","Size":3})"));
    // This reference points into the object that source owns, so source has to stay alive while it
    // is used.
    const auto& readKeys = dynamic_cast<const ReadKeysModule&>(*source);
    const auto copy = copyWith(readKeys, [](ReadKeysModule& m) { m.timeout = 0; });
    EXPECT_EQ(copy->moduleType(), "ReadKey");
    // The input gave its own defaultLabel, which replaces the type's usual "read_keys" and must
    // pass to the copy.
    EXPECT_EQ(copy->defaultLabel(), "own");
    EXPECT_EQ(copy->onTrueLabel(), "next");
    EXPECT_EQ(copy->onFalseLabel(), "timeout");
    // OnReadOk is held in the shared onTrue field, although its JSON key has another name.
    EXPECT_EQ(copy->onTrue, QString("A"));
    EXPECT_EQ(copy->size, 3);
    // The copy's timeout was set to 0; the source still has the 15 it got as a default.
    EXPECT_EQ(readKeys.timeout, 15);

    // A choice changed in the copy leaves the source's list as it was.
    auto rai = std::make_shared<RAIModule>("R", 0, 0);
    rai->allChoices = {{"a", "1", "X"}};
    const auto changed = copyWith(*rai, [](RAIModule& m) { m.allChoices[0].action = "Y"; });
    EXPECT_EQ(rai->allChoices[0].action, "X");
    EXPECT_EQ(changed->allChoices[0].action, "Y");

    // A variable row's copy changes its name only.
    const APIVar var{QString("old"), QStringLiteral("${EXTEN}")};
    EXPECT_EQ(var.withVarName(std::nullopt), (APIVar{std::nullopt, QStringLiteral("${EXTEN}")}));

    // The persona constructor takes the company name first.
    const SmartRAIModule smart("ACME", "S", 4, 5);
    EXPECT_EQ(smart.companyName, "ACME");
    EXPECT_EQ(smart.name, "S");
    EXPECT_EQ(smart.xPos, 4);
}

// A text outside the known set is neither refused nor replaced on reading, so writing the module
// gives it back unchanged. Only the lookup by fromName turns it into a known value.
TEST(ConditionalTypes, UnknownEnumerationTextsStayInTheRecord)
{
    struct Case
    {
        const char* text;
        const char* key;
        const char* stored;
    };
    const Case cases[] = {
        {R"({"ModuleType":"ReadKey","name":"M","VariableType":""})", "VariableType", ""},
        {R"({"ModuleType":"VarCondition","name":"M","Operation":"Bigger"})", "Operation", "Bigger"},
        {R"({"ModuleType":"VarCondition","name":"M","VariableType":"Var"})", "VariableType", "Var"},
        {R"({"ModuleType":"TestStatut","name":"M","type":"online"})", "type", "online"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DialplanModule::fromJson(parseJson(c.text))->toJson()[c.key], c.stored) << c.text;

    // The form shows the fallback meanwhile.
    EXPECT_EQ(ReadKeysVarType::fromName("").value(), ReadKeysVarTypeEnum::Dynamic);
    // The fallback is not the reader's default here: an absent VariableType is stored as "Static",
    // whereas an empty text is stored as it is and looked up as Dynamic.
    EXPECT_EQ(ReadKeysVarType::fromName("Static").value(), ReadKeysVarTypeEnum::Static);
    EXPECT_EQ(VarConditionCondition::fromName("Bigger").value(), VarConditionConditionEnum::Equal);
    EXPECT_EQ(VarConditionVarType::fromName("Var").value(), VarConditionVarTypeEnum::CustomDynamic);
    EXPECT_EQ(VarConditionVarType::fromName("CalledNumber").labelKey(),
              "dialplans.modules.var_condition.called_number");
    EXPECT_EQ(TestStatusType::fromName("online").value(), TestStatusTypeEnum::available);
    // The label key is not simply the stored text: "connectok" leads to connect_ok, and
    // CalledNumber above to called_number.
    EXPECT_EQ(TestStatusType::fromName("connectok").labelKey(), "dialplans.modules.test_status.connect_ok");
}

// A set folds equal keys into one, so with 31 rows a repeated key would leave 30. A new row means
// raising the number.
TEST(ConditionalTypes, CallVariablesTableHasDistinctKeys)
{
    QSet<QString> keys;
    for (const auto& row : OutboundAPIModule::kApiVarTypes)
        keys.insert(QString::fromLatin1(row.key));
    EXPECT_EQ(keys.size(), 31);
    // Rows 16 and 28 share a label name, so a row can be told apart by its key but not by its
    // label. The indexes are fixed here, so inserting a row before either of them means adjusting
    // them.
    EXPECT_STREQ(OutboundAPIModule::kApiVarTypes[16].labelName, OutboundAPIModule::kApiVarTypes[28].labelName);
}
