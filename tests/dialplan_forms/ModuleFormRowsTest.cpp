// The list forms reach a row by its position: with repeated keys, contents or slots an edit
// or a delete at position p changes row p only. Keys and the add buttons follow the
// free-key rule and the site's limit.

#include "FormFixture.h"

#include "models/dialplan/module/conditional/ConditionalModules.h"

namespace halix::test {
namespace {

struct RowCase
{
    // Also becomes the name of the test, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    const char* module;
    // The control to change: a row's field as list[position].field, or a button such as "add".
    const char* id;
    // std::monostate for buttons, which carry no value.
    ControlValue value;
    // The JSON key of the list and its value after the change; null when refused.
    const char* listKey;
    const char* expected;
};

// GoogleTest prints a failing parameter through this; without it the report would show raw bytes.
std::ostream& operator<<(std::ostream& os, const RowCase& c)
{
    return os << c.name;
}

class ModuleFormRows : public ::testing::TestWithParam<RowCase>
{
};

TEST_P(ModuleFormRows, ChangesThatRowOnly)
{
    const RowCase& c = GetParam();
    // Starts from JSON, as a saved module would, so fields missing from a case get their defaults
    // before the change is applied.
    const ModulePtr module = DialplanModule::fromJson(parseText(c.module));
    // apply leaves the given module alone and returns the changed one, or null when it refuses the
    // id or the value.
    const ModulePtr changed = ModuleFormChange::apply(module->getConfig(fixtureContext()), *module,
                                                      dialplanOf({module}), QString::fromLatin1(c.id), c.value);
    // A refusal has no module to compare, so the case ends here.
    if (!c.expected) {
        EXPECT_FALSE(changed);
        return;
    }
    ASSERT_TRUE(changed);
    // Only the list under listKey is compared. The expected text is parsed and written again, so
    // its spacing does not matter.
    EXPECT_EQ(json::dump(changed->toJson()[c.listKey]).toStdString(), json::dump(parseText(c.expected)).toStdString());
}

// Two entries of key "1", then "2".
#define RAI                                                                                                            \
    R"({"ModuleType":"RAI","name":"R","AllChoix":[{"Label":"a","Key":"1","Action":"X"},{"Label":"b","Key":"1","Action":"Y"},{"Label":"c","Key":"2","Action":""}]})"
// A repeated key that is no number: a free number is still looked for from 0.
#define ARAI R"({"ModuleType":"AdvancedRAI","name":"A","AllChoix":[{"Key":"a","Value":"x"},{"Key":"a","Value":"y"}]})"
// The argument must be a string literal, since it is joined to its neighbours at compile time.
// This holds for OH and HOL too.
#define SRAI(c) R"({"ModuleType":"IntelligentRAI","name":"S","entrepriseName":"Acme","choices":)" c "}"
// Equal but for outgoing, so the expected JSON shows which of the two was changed.
#define TWO_ONES                                                                                                       \
    R"([{"code":"1","name":"n","explain":"e","example":"x","outgoing":"X"},{"code":"1","name":"n","explain":"e","example":"x","outgoing":"Y"}])"
// The same content under two names.
#define OAPI                                                                                                           \
    R"({"ModuleType":"OutboundAPI","name":"O","AllVars":[{"VarName":"a","Content":"${EXTEN}"},{"VarName":"b","Content":"${EXTEN}"}]})"
#define OH(s) R"({"ModuleType":"OfficeHour","name":"H","BusinessHours":)" s "}"
// Equal in each field: nothing but the position can tell the slots apart.
#define TWO_SLOTS                                                                                                      \
    R"([{"Activ":false,"Day":"Monday","From":"8:00","To":"12:00"},{"Activ":false,"Day":"Monday","From":"8:00","To":"12:00"}])"
#define HOL(d) R"({"ModuleType":"Holiday","name":"D","AllDays":)" d "}"

// Lowering the smart count drops entries from the front: codes 0 to 4 with a count of 2 leave 3
// and 4. Raising it appends the lowest free codes: 1 and 3 with a count of 4 gain 0 and 2. A
// calendar click toggles a day: every spelling with leading zeros is removed, while "+1/5/2027" or
// a leading space is not read as that day, so the date is added. The clicked value itself must be
// without leading zeros and in range: 1/1/2076 is accepted, 2/1/2076 and 31/12/1969 are refused.
INSTANTIATE_TEST_SUITE_P(
    Rows, ModuleFormRows,
    ::testing::Values(
        RowCase{
            "RaiCommentOfSecondDuplicate", RAI, "allChoices[1].label", s("z"), "AllChoix",
            R"([{"Label":"a","Key":"1","Action":"X"},{"Label":"z","Key":"1","Action":"Y"},{"Label":"c","Key":"2","Action":""}])"},
        RowCase{
            "RaiKeyOfSecondDuplicate", RAI, "allChoices[1].key", s("5"), "AllChoix",
            R"([{"Label":"a","Key":"1","Action":"X"},{"Label":"b","Key":"5","Action":"Y"},{"Label":"c","Key":"2","Action":""}])"},
        RowCase{"RaiKeyHeldByAnotherEntryRefused", RAI, "allChoices[2].key", s("1"), "AllChoix", nullptr},
        RowCase{"RaiDeleteSecondDuplicate", RAI, "allChoices[1].delete", std::monostate{}, "AllChoix",
                R"([{"Label":"a","Key":"1","Action":"X"},{"Label":"c","Key":"2","Action":""}])"},
        RowCase{"RaiDeleteFirstDuplicate", RAI, "allChoices[0].delete", std::monostate{}, "AllChoix",
                R"([{"Label":"b","Key":"1","Action":"Y"},{"Label":"c","Key":"2","Action":""}])"},
        RowCase{"RaiRowOutOfRangeRefused", RAI, "allChoices[3].label", s("z"), "AllChoix", nullptr},
        RowCase{"AdvancedKeyOfSecondDuplicate", ARAI, "allChoices[1].key", s("b"), "AllChoix",
                R"([{"Key":"a","Value":"x"},{"Key":"b","Value":"y"}])"},
        RowCase{"AdvancedValueOfFirstDuplicate", ARAI, "allChoices[0].value", s(""), "AllChoix",
                R"([{"Key":"a","Value":""},{"Key":"a","Value":"y"}])"},
        RowCase{"AdvancedAddGivesFirstFreeNumber", ARAI, "add", std::monostate{}, "AllChoix",
                R"([{"Key":"a","Value":"x"},{"Key":"a","Value":"y"},{"Key":"0","Value":""}])"},
        RowCase{
            "SmartNameOfSecondDuplicate", SRAI(TWO_ONES), "choices[1].name", s("m"), "choices",
            R"([{"code":"1","name":"n","explain":"e","example":"x","outgoing":"X"},{"code":"1","name":"m","explain":"e","example":"x","outgoing":"Y"}])"},
        RowCase{"SmartEmptiedMandatoryRefused", SRAI(TWO_ONES), "choices[0].explain", s(""), "choices", nullptr},
        RowCase{
            "SmartCountKeepsTheLastEntries",
            SRAI(R"([{"code":"0"},{"code":"1"},{"code":"2"},{"code":"3"},{"code":"4"}])"), "choiceCount", s("2"),
            "choices",
            R"([{"code":"3","name":null,"explain":null,"example":null,"outgoing":null},{"code":"4","name":null,"explain":null,"example":null,"outgoing":null}])"},
        RowCase{
            "SmartCountFillsKeyGaps", SRAI(R"([{"code":"1"},{"code":"3"}])"), "choiceCount", s("4"), "choices",
            R"([{"code":"1","name":null,"explain":null,"example":null,"outgoing":null},{"code":"3","name":null,"explain":null,"example":null,"outgoing":null},{"code":"0","name":null,"explain":null,"example":null,"outgoing":null},{"code":"2","name":null,"explain":null,"example":null,"outgoing":null}])"},
        RowCase{"SmartCountOverNineteenRefused", SRAI("[]"), "choiceCount", s("20"), "choices", nullptr},
        RowCase{"ApiNameOfSecondDuplicate", OAPI, "allVars[1].varName", s("t"), "AllVars",
                R"([{"VarName":"a","Content":"${EXTEN}"},{"VarName":"t","Content":"${EXTEN}"}])"},
        RowCase{"ApiAddChosenVariable", R"({"ModuleType":"OutboundAPI","name":"O","selectedTypeKey":"${MChan}"})",
                "add", std::monostate{}, "AllVars", R"([{"VarName":null,"Content":"${MChan}"}])"},
        RowCase{
            "ApiAddListedVariableRefused",
            R"({"ModuleType":"OutboundAPI","name":"O","AllVars":[{"VarName":"a","Content":"${EXTEN}"}],"selectedTypeKey":"${EXTEN}"})",
            "add", std::monostate{}, "AllVars", nullptr},
        RowCase{
            "HoursDayOfSecondDuplicate", OH(TWO_SLOTS), "businessHours[1].day", s("Friday"), "BusinessHours",
            R"([{"Activ":false,"Day":"Monday","From":"8:00","To":"12:00"},{"Activ":false,"Day":"Friday","From":"8:00","To":"12:00"}])"},
        RowCase{
            "HoursSwitchOfSecondDuplicate", OH(TWO_SLOTS), "businessHours[1].active", true, "BusinessHours",
            R"([{"Activ":false,"Day":"Monday","From":"8:00","To":"12:00"},{"Activ":true,"Day":"Monday","From":"8:00","To":"12:00"}])"},
        RowCase{"HoursAddOnEmpty", OH("[]"), "add", std::monostate{}, "BusinessHours",
                R"([{"Activ":true,"Day":"Monday","From":"8:00","To":"12:00"}])"},
        RowCase{
            "HoursAddCountsAnInactiveSlot", OH(R"([{"Activ":false}])"), "add", std::monostate{}, "BusinessHours",
            R"([{"Activ":false,"Day":"Monday","From":"8:00","To":"12:00"},{"Activ":true,"Day":"Monday","From":"14:00","To":"17:00"}])"},
        RowCase{"CalendarClickAppendsAndKeepsWhatItCannotShow", HOL(R"(["01/05/2027","garbage","31/02/2027"])"),
                "allDays", s("14/7/2027"), "AllDays", R"(["01/05/2027","garbage","31/02/2027","14/7/2027"])"},
        RowCase{"CalendarClickRemovesEveryEntryOfThatDay",
                HOL(R"(["1/5/2027","01/05/2027","2/5/2027","1/5/2027","001/5/02027"])"), "allDays", s("1/5/2027"),
                "AllDays", R"(["2/5/2027"])"},
        RowCase{"CalendarClickRemovesALeadingZeroDate", HOL(R"(["garbage","01/05/2027"])"), "allDays", s("1/5/2027"),
                "AllDays", R"(["garbage"])"},
        RowCase{"CalendarClickKeepsSignedOrSpacedTexts", HOL(R"(["+1/5/2027"," 1/5/2027"])"), "allDays", s("1/5/2027"),
                "AllDays", R"(["+1/5/2027"," 1/5/2027","1/5/2027"])"},
        RowCase{"CalendarLastDayOffered", HOL("[]"), "allDays", s("1/1/2076"), "AllDays", R"(["1/1/2076"])"},
        RowCase{"CalendarAfterTheRangeRefused", HOL("[]"), "allDays", s("2/1/2076"), "AllDays", nullptr},
        RowCase{"CalendarBeforeTheRangeRefused", HOL("[]"), "allDays", s("31/12/1969"), "AllDays", nullptr},
        RowCase{"CalendarLeadingZerosRefused", HOL("[]"), "allDays", s("01/05/2027"), "AllDays", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

#undef RAI
#undef ARAI
#undef SRAI
#undef TWO_ONES
#undef OAPI
#undef OH
#undef TWO_SLOTS
#undef HOL

// Applies `id` to the module of `dialplan` and puts the result back.
ModulePtr change(Dialplan& dialplan, const ModuleFormContext& context, const QString& id, ControlValue value = {})
{
    // The form is rebuilt from the current module on each call, so steps made one after another
    // see each other's result, as when a user presses twice.
    const ModulePtr module = dialplan.modules.first();
    const ModulePtr changed = ModuleFormChange::apply(module->getConfig(context), *module, dialplan, id, value);
    // A refused change is null and must not be put back; the dialplan then stays as it was.
    if (changed)
        put(dialplan, changed);
    return changed;
}

// Keeps the order of the list, so the tests also see where a new entry was placed.
QStringList raiKeys(const Dialplan& dialplan)
{
    QStringList keys;
    for (const auto& choice : dynamic_cast<const RAIModule&>(*dialplan.modules.first()).allChoices)
        keys.append(choice.key);
    return keys;
}

// Builds the entries directly, without the add button, so a test can start with gaps or with more
// entries than the limit allows.
Dialplan raiWithKeys(const QStringList& keys)
{
    auto module = std::make_shared<RAIModule>(QStringLiteral("R"), 0, 0);
    for (const auto& key : keys)
        module->allChoices.append({QString(), key, QString()});
    return dialplanOf({module});
}

TEST(ModuleFormKeyRule, AddFillsTheFirstGap)
{
    auto context = fixtureContext();
    Dialplan dialplan = raiWithKeys({"0", "2"});
    ASSERT_TRUE(change(dialplan, context, QStringLiteral("add")));
    // 0 is taken and 1 is free, so 1 is given. The new entry goes to the end; the list is not
    // sorted by key.
    EXPECT_EQ(raiKeys(dialplan), (QStringList{"0", "2", "1"}));
}

TEST(ModuleFormKeyRule, ADeletedKeyIsReused)
{
    auto context = fixtureContext();
    Dialplan dialplan = raiWithKeys({"0", "1", "2"});
    // Leaves 0 and 2, the same gap as in the test above, this time made through the form.
    ASSERT_TRUE(change(dialplan, context, QStringLiteral("allChoices[1].delete")));
    ASSERT_TRUE(change(dialplan, context, QStringLiteral("add")));
    EXPECT_EQ(raiKeys(dialplan), (QStringList{"0", "2", "1"}));
}

TEST(ModuleFormKeyRule, EleventhEntryGetsTenShownAsText)
{
    auto context = fixtureContext();
    // Room for the eleventh entry: ten exist already, and add refuses at the limit.
    context.options.rai = 12;
    Dialplan dialplan = raiWithKeys({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
    ASSERT_TRUE(change(dialplan, context, QStringLiteral("add")));
    // With 0 to 9 taken, the first free number is 10.
    EXPECT_EQ(raiKeys(dialplan).last(), QStringLiteral("10"));
    const ModuleConfig form = dialplan.modules.first()->getConfig(context);
    const ModuleControl* box = form.findControl(QStringLiteral("allChoices[10].key"));
    ASSERT_TRUE(box);
    // The box does not list 10 as a choice, so the key is shown through ownText instead. Without
    // that the row would appear to have no key.
    EXPECT_FALSE(box->entry(QStringLiteral("10")));
    ASSERT_TRUE(box->ownText);
    EXPECT_EQ(box->ownText->text, QStringLiteral("10"));
    // Every digit is held by another entry.
    EXPECT_TRUE(box->entries.isEmpty());
}

TEST(ModuleFormKeyRule, AddStopsAtTheLimitAndKeepsEntriesOverIt)
{
    auto context = fixtureContext();
    context.options.rai = 3;
    Dialplan dialplan = raiWithKeys({"0", "1"});
    // Two entries under a limit of 3: this one still fits and fills the list.
    ASSERT_TRUE(change(dialplan, context, QStringLiteral("add")));
    EXPECT_FALSE(dialplan.modules.first()->getConfig(context).findControl(QStringLiteral("add"))->enabled);
    // The disabled button is not the only guard: applying its id is refused as well.
    EXPECT_FALSE(change(dialplan, context, QStringLiteral("add")));

    // Five entries under a limit of 3, as when the limit was lowered after the module was saved.
    // The rows over it keep their controls and only adding is blocked.
    dialplan = raiWithKeys({"0", "1", "2", "3", "4"});
    const ModuleConfig form = dialplan.modules.first()->getConfig(context);
    EXPECT_FALSE(form.findControl(QStringLiteral("add"))->enabled);
    EXPECT_TRUE(form.findControl(QStringLiteral("allChoices[4]")));
    // An edit keeps every entry.
    ASSERT_TRUE(change(dialplan, context, QStringLiteral("allChoices[4].label"), QStringLiteral("x")));
    EXPECT_EQ(raiKeys(dialplan).size(), 5);
}

TEST(ModuleFormKeyRule, UnlimitedDurationUnlinksTheTimeout)
{
    auto context = fixtureContext();
    auto module = std::make_shared<RAIModule>(QStringLiteral("R"), 0, 0);
    // Starts with a real duration and a linked target, so that both are seen to change.
    module->timeout = 30;
    module->onTimeout = QStringLiteral("X");
    Dialplan dialplan = dialplanOf({module});
    // 0 means no time limit. The timeout exit can then no longer be reached, so its link is
    // cleared in the same change.
    ASSERT_TRUE(change(dialplan, context, QStringLiteral("timeout"), QStringLiteral("0")));
    // Refers to the module inside dialplan, so it must not be used after dialplan is reassigned
    // below.
    const auto& unlimited = dynamic_cast<const RAIModule&>(*dialplan.modules.first());
    EXPECT_EQ(unlimited.timeout, 0);
    // QString compares null and empty as equal, so either one passes.
    EXPECT_EQ(unlimited.onTimeout, QString());

    auto advanced = std::make_shared<AdvancedRAIModule>(QStringLiteral("A"), 0, 0);
    // Not 0 already, so the change below really alters the value.
    advanced->timeout = 1;
    advanced->onTrue = QStringLiteral("X");
    dialplan = dialplanOf({advanced});
    ASSERT_TRUE(change(dialplan, context, QStringLiteral("timeout"), QStringLiteral("0")));
    // The rule does not extend to this type: its onTrue link survives a timeout of 0.
    EXPECT_EQ(dynamic_cast<const AdvancedRAIModule&>(*dialplan.modules.first()).onTrue, QStringLiteral("X"));
}

} // namespace
} // namespace halix::test
