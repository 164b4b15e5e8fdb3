/*
 * Checks how conditional dialplan modules expose and edit their links: getOutputs lists the exits,
 * setNext fills one, hasNext looks for a target name and removeNext clears the exits that hold it.
 * An edit arrives as a module appended to the updates list of FakeSelection, so the tests build a
 * module, hand it to a selection, make the calls and read updates in call order. setNext leaves
 * its source as it was, so a second edit that must keep the first has to be called on the module
 * just written.
 */
#include "Printers.h"
#include "dialplan/FakeSelection.h"

#include "models/dialplan/module/conditional/ConditionalModules.h"

#include <gtest/gtest.h>

using namespace halix;
using halix::test::FakeSelection;

namespace {

// Builds a menu at position 4, 2. Leaving out onTimeout gives a null link, which differs from the
// empty string that removeNext writes.
std::shared_ptr<RAIModule> rai(qint64 timeout, QList<RAIChoice> choices, std::optional<QString> onTimeout = {})
{
    auto m = std::make_shared<RAIModule>("Menu", 4, 2);
    m->timeout = timeout;
    m->allChoices = std::move(choices);
    m->onTimeout = std::move(onTimeout);
    return m;
}

// Builds a smart menu from key and action pairs. The action stays optional so that a choice never
// linked (null) and a choice with an empty link can both be tested.
std::shared_ptr<SmartRAIModule> smart(QList<std::pair<QString, std::optional<QString>>> keyAndAction)
{
    auto m = std::make_shared<SmartRAIModule>("ACME", "Smart", 4, 2);
    for (auto& [key, action] : keyAndAction) {
        SmartRAIChoice c;
        c.key = key;
        c.action = action;
        m->choices.append(c);
    }
    return m;
}

// The arguments follow the output order idle, busy, ringing, unavailable, and the tests below
// index exits by that order.
std::shared_ptr<PersonalStatusModule> status(std::optional<QString> idle, std::optional<QString> busy,
                                             std::optional<QString> ringing, std::optional<QString> unavailable)
{
    auto m = std::make_shared<PersonalStatusModule>("Status", 0, 0);
    m->onIdle = std::move(idle);
    m->onBusy = std::move(busy);
    m->onRinging = std::move(ringing);
    m->onUnavailable = std::move(unavailable);
    return m;
}

// Casting to a reference makes a wrong module type throw std::bad_cast and fail the test, where a
// pointer cast would give null. The result refers into the module, so the pointer passed in must
// keep it alive.
template <class T> const T& as(const ModulePtr& m)
{
    return dynamic_cast<const T&>(*m);
}

// Output keys, with "-" for an output that leads nowhere.
std::vector<std::string> outputKeys(const DialplanModule& m, const FakeSelection& selection)
{
    std::vector<std::string> keys;
    // isNoExit is tested before moduleName is dereferenced, so an output without a target never
    // reads a name. A choice "0" with an empty action becomes "0->-".
    for (const ModuleOutput& o : m.getOutputs(selection, 50))
        keys.push_back(o.condition.key.toStdString() + "->" +
                       (o.exit.isNoExit() ? std::string("-") : o.exit.moduleName->toStdString()));
    return keys;
}

using Keys = std::vector<std::string>;

} // namespace

TEST(RAILinks, OutputsAreTheChoicesThenTheTimeoutWhileOneIsSet)
{
    struct Case
    {
        const char* what;
        qint64 timeout;
        QList<RAIChoice> choices;
        Keys expected;
    };
    // The link Module9 is given in all four cases, so its absence from the first two shows that
    // the timeout value decides whether the output exists, not the link. A timeout of 1 is already
    // enough.
    const Case cases[] = {
        {"nothing", 0, {}, {}},
        {"choices only", 0, {{"", "1", "Module2"}, {"", "0", ""}}, {"1->Module2", "0->-"}},
        {"a stored 1 has the timeout output", 1, {{"", "3", "Module2"}}, {"3->Module2", "onTimeout->Module9"}},
        {"timeout without choices", 5, {}, {"onTimeout->Module9"}},
    };
    for (const auto& c : cases) {
        auto m = rai(c.timeout, c.choices, QString("Module9"));
        FakeSelection selection{m};
        EXPECT_EQ(outputKeys(*m, selection), c.expected) << c.what;
    }
    // With a timeout but a null link the output is still listed, as an exit that leads nowhere,
    // which is why outputs[1] can be read here.
    auto m = rai(5, {{"", "1", ""}}, std::nullopt);
    FakeSelection selection{m};
    const auto outputs = m->getOutputs(selection, 50);
    EXPECT_EQ(outputs[0].condition.kind, ModuleOutputCondition::Kind::Digit);
    EXPECT_EQ(outputs[0].condition.icon, std::nullopt);
    EXPECT_EQ(outputs[0].condition.color, 0xC80984E3u);
    EXPECT_EQ(outputs[1].condition.icon, ModuleIcons::circle_clock);
    EXPECT_EQ(outputs[1].condition.color, 0xC80984E3u);
    EXPECT_EQ(outputs[1].label, std::nullopt);
}

TEST(RAILinks, SetNextLinksTheTimeoutOrTheFirstChoiceOfTheKey)
{
    struct Case
    {
        const char* key;
        int writes;
        std::optional<QString> onTimeout; // of the last module written
        QList<QString> actions;           // of the last module written
    };
    // Keys are matched against the timeout first and the choices too. With choices keyed 1, 2, 1,
    // linking "1" changes index 0 and leaves index 2 empty; "7" matches nothing and must not
    // write.
    const Case cases[] = {
        {"onTimeout", 1, QString("T"), {"", "", ""}},
        {"2", 1, QString("Old"), {"", "T", ""}},
        {"1", 1, QString("Old"), {"T", "", ""}}, // the first of a repeated key
        {"7", 0, {}, {}},
        {"onTrue", 0, {}, {}},
    };
    for (const auto& c : cases) {
        auto m = rai(10, {{"a", "1", ""}, {"b", "2", ""}, {"c", "1", ""}}, QString("Old"));
        FakeSelection selection{m};
        m->setNext(selection, c.key, "T");
        // This stops the test on a wrong count, so back() below is never called on an empty list.
        ASSERT_EQ(selection.updates.size(), c.writes) << c.key;
        if (!c.writes)
            continue;
        const auto& written = as<RAIModule>(selection.updates.back());
        EXPECT_EQ(written.onTimeout, c.onTimeout) << c.key;
        QList<QString> actions;
        for (const auto& choice : written.allChoices)
            actions.append(choice.action);
        EXPECT_EQ(actions, c.actions) << c.key;
        EXPECT_EQ(m->onTimeout, QString("Old")); // the source stays as it was
    }
}

TEST(RAILinks, SetNextOnAChoiceKeyedOnTimeoutBuildsBothFromTheSource)
{
    // The choice key equals the key of the timeout output, so one setNext call matches both and
    // writes twice.
    auto m = rai(10, {{"odd", "onTimeout", ""}}, QString("Old"));
    FakeSelection selection{m};
    m->setNext(selection, "onTimeout", "T");
    ASSERT_EQ(selection.updates.size(), 2);
    EXPECT_EQ(as<RAIModule>(selection.updates[0]).onTimeout, QString("T"));
    // The second write starts from the original module: its time-out link is the old one.
    EXPECT_EQ(as<RAIModule>(selection.updates[1]).onTimeout, QString("Old"));
    // The choice link is in the second write alone, so whoever keeps the last update ends with the
    // choice linked to T and the timeout still on Old.
    EXPECT_EQ(as<RAIModule>(selection.updates[1]).allChoices[0].action, "T");
}

TEST(RAILinks, RemoveNextClearsEveryLinkAndAlwaysWritesBack)
{
    // X is held by two choices and by the timeout, so a single removal has three links to clear
    // while Y must survive.
    auto m = rai(10, {{"a", "1", "X"}, {"b", "2", "Y"}, {"c", "1", "X"}}, QString("X"));
    FakeSelection selection{m};
    EXPECT_TRUE(m->hasNext("X"));
    EXPECT_TRUE(m->hasNext("Y"));
    m->removeNext(selection, "X");
    ASSERT_EQ(selection.updates.size(), 1);
    const auto& cleared = as<RAIModule>(selection.updates[0]);
    // A cleared link becomes an empty string, not null. Comparing with a null optional here would
    // fail.
    EXPECT_EQ(cleared.onTimeout, QString(""));
    EXPECT_EQ(cleared.allChoices, (QList<RAIChoice>{{"a", "1", ""}, {"b", "2", "Y"}, {"c", "1", ""}}));
    EXPECT_FALSE(cleared.hasNext("X"));

    // This is called on m again, not on the cleared copy. A name no link holds still causes a
    // write, and its content equals the source.
    m->removeNext(selection, "Nobody");
    ASSERT_EQ(selection.updates.size(), 2);
    EXPECT_EQ(selection.updates[1]->toJson(), m->toJson());
}

TEST(SmartRAILinks, OutputsAreTheChoicesOnly)
{
    auto m = smart({{"0", QString("Module5")}, {"", std::nullopt}, {"2", QString("")}});
    // The type inherits an onTrue exit that it does not show. Setting it proves that neither
    // getOutputs nor hasNext looks at it, unlike the hidden exit of read keys and simple queue.
    m->onTrue = "Ignored";
    FakeSelection selection{m};
    // An empty key is kept as it is, hence "->-", and null and empty actions both read as no exit.
    EXPECT_EQ(outputKeys(*m, selection), (Keys{"0->Module5", "->-", "2->-"}));
    EXPECT_FALSE(m->hasNext("Ignored"));
    EXPECT_TRUE(m->hasNext("Module5"));
    EXPECT_TRUE(smart({})->getOutputs(selection, 50).isEmpty());
}

TEST(SmartRAILinks, SetNextAndRemoveNext)
{
    struct Case
    {
        const char* key;
        bool writes;
        QList<std::optional<QString>> actions;
    };
    // The start is 0 linked to A and 1 unlinked. Linking "0" replaces A and must leave the other
    // action null, not turn it into an empty string.
    const Case cases[] = {
        {"1", true, {QString("A"), QString("T")}},
        {"0", true, {QString("T"), std::nullopt}},
        {"onTimeout", false, {}},
        {"9", false, {}},
    };
    for (const auto& c : cases) {
        auto m = smart({{"0", QString("A")}, {"1", std::nullopt}});
        FakeSelection selection{m};
        m->setNext(selection, c.key, "T");
        ASSERT_EQ(selection.updates.size(), c.writes ? 1 : 0) << c.key;
        if (!c.writes)
            continue;
        QList<std::optional<QString>> actions;
        for (const auto& choice : as<SmartRAIModule>(selection.updates[0]).choices)
            actions.append(choice.action);
        EXPECT_EQ(actions, c.actions) << c.key;
    }

    // Both removals start from m, so the second write still holds the two links to A that the
    // first one cleared.
    auto m = smart({{"0", QString("A")}, {"1", QString("A")}, {"2", QString("B")}});
    FakeSelection selection{m};
    m->removeNext(selection, "A");
    m->removeNext(selection, "Nobody");
    ASSERT_EQ(selection.updates.size(), 2);
    const auto& cleared = as<SmartRAIModule>(selection.updates[0]);
    EXPECT_EQ(cleared.choices[0].action, QString(""));
    EXPECT_EQ(cleared.choices[1].action, QString(""));
    EXPECT_EQ(cleared.choices[2].action, QString("B"));
    EXPECT_EQ(selection.updates[1]->toJson(), m->toJson());
}

TEST(PersonalStatusLinks, FourOutputsInStatusOrder)
{
    auto m = status(QString("A"), QString(""), std::nullopt, QString("D"));
    FakeSelection selection{m};
    // The output of onIdle is keyed "available", not "idle"; setNext expects that same key. The
    // empty busy exit and the null ringing exit both show as "-".
    EXPECT_EQ(outputKeys(*m, selection), (Keys{"available->A", "busy->-", "ringing->-", "unavailable->D"}));
    const auto outputs = m->getOutputs(selection, 50);
    const ModuleIcon icons[] = {ModuleIcons::check, ModuleIcons::customer_support, ModuleIcons::phone_ringing,
                                ModuleIcons::phone_cross};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(outputs[i].condition.icon, icons[i]);
        EXPECT_EQ(outputs[i].condition.color, 0xC86C5CE7u);
        // The label repeats the condition key and is flagged for translation, so a changed key
        // also changes the text looked up.
        EXPECT_EQ(outputs[i].label, outputs[i].condition.key);
        EXPECT_TRUE(outputs[i].translateLabel);
    }
}

TEST(PersonalStatusLinks, SetNextWritesTheExitOfTheStatusKeyOnly)
{
    struct Case
    {
        const char* key;
        int field; // 0 idle, 1 busy, 2 ringing, 3 unavailable, -1 no write
    };
    // The generic keys onTrue, onFalse and next are refused by this type, and "Busy" shows that
    // the match is case sensitive.
    const Case cases[] = {{"available", 0}, {"busy", 1},     {"ringing", 2}, {"unavailable", 3},
                          {"onTrue", -1},   {"onFalse", -1}, {"next", -1},   {"Busy", -1}};
    for (const auto& c : cases) {
        auto m = status(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
        FakeSelection selection{m};
        m->setNext(selection, c.key, "M");
        ASSERT_EQ(selection.updates.size(), c.field < 0 ? 0 : 1) << c.key;
        if (c.field < 0)
            continue;
        const auto& w = as<PersonalStatusModule>(selection.updates[0]);
        // Listing the exits in field order lets one loop check that the chosen exit holds M and
        // that the other three are still null.
        const std::optional<QString> exits[] = {w.onIdle, w.onBusy, w.onRinging, w.onUnavailable};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(exits[i], i == c.field ? std::optional<QString>("M") : std::nullopt) << c.key << i;
        // The inherited exits must stay null, since a link stored there would not appear among the
        // four outputs.
        EXPECT_EQ(w.onTrue, std::nullopt);
        EXPECT_EQ(w.onFalse, std::nullopt);
    }
}

TEST(PersonalStatusLinks, RemoveNextClearsEveryMatchingExitInOneWrite)
{
    auto m = status(QString("M"), QString("B"), QString("M"), std::nullopt);
    FakeSelection selection{m};
    EXPECT_TRUE(m->hasNext("M"));
    EXPECT_TRUE(m->hasNext("B"));
    EXPECT_FALSE(m->hasNext("Z"));
    m->removeNext(selection, "M");
    ASSERT_EQ(selection.updates.size(), 1);
    // The JSON keeps the three states apart: a cleared exit is "", an untouched link keeps its
    // name and a never linked exit is null. The inherited OnTrue key is not written at all.
    const json::Json written = selection.updates[0]->toJson();
    EXPECT_EQ(written["OnIdle"], "");
    EXPECT_EQ(written["OnBusy"], "B");
    EXPECT_EQ(written["OnRinging"], "");
    EXPECT_TRUE(written["OnUnavailable"].is_null());
    EXPECT_FALSE(written.contains("OnTrue"));

    // No exit holds Z, yet the write count still goes from one to two.
    m->removeNext(selection, "Z");
    EXPECT_EQ(selection.updates.size(), 2);
    EXPECT_FALSE(status(std::nullopt, std::nullopt, std::nullopt, std::nullopt)->hasNext("M"));
}

// Read keys and simple queue: one output keyed "onTrue" without a limit, the kind's two with
// one; the hidden exit is kept and still counts.
TEST(SwitchingOutputs, OneOutputWithoutALimitTwoWithOne)
{
    struct Case
    {
        const char* what;
        std::shared_ptr<ConditionalModule> module;
        Keys expected;
        std::optional<QString> firstLabel;
        ModuleOutputCondition::Kind firstKind;
    };
    auto readKeys = [](qint64 timeout) {
        auto m = std::make_shared<ReadKeysModule>("RK", 0, 0);
        m->timeout = timeout;
        return m;
    };
    auto queue = [](qint64 maxTime, qint64 maxCalls) {
        auto m = std::make_shared<SimpleQueueModule>("Q", 0, 0);
        m->maxTime = maxTime;
        m->maxCalls = maxCalls;
        return m;
    };
    using K = ModuleOutputCondition::Kind;
    // Any non-zero value in the table counts as a limit, including a read keys timeout of -1. For
    // the queue either maxTime or maxCalls is enough. With a limit the first output also gains the
    // label "next" and turns from Module to Positive.
    const std::vector<Case> cases = {
        {"read keys, timeout 0", readKeys(0), {"onTrue->A"}, std::nullopt, K::Module},
        {"read keys, timeout 15", readKeys(15), {"onTrue->A", "onFalse->B"}, QString("next"), K::Positive},
        {"read keys, timeout -1", readKeys(-1), {"onTrue->A", "onFalse->B"}, QString("next"), K::Positive},
        {"queue, no limit", queue(0, 0), {"onTrue->A"}, std::nullopt, K::Module},
        {"queue, time limit", queue(60, 0), {"onTrue->A", "onFalse->B"}, QString("next"), K::Positive},
        {"queue, call limit", queue(0, 2), {"onTrue->A", "onFalse->B"}, QString("next"), K::Positive},
    };
    for (const auto& c : cases) {
        c.module->onTrue = "A";
        c.module->onFalse = "B";
        // A fresh selection for each case lets the write count below start at zero.
        FakeSelection selection{c.module};
        EXPECT_EQ(outputKeys(*c.module, selection), c.expected) << c.what;
        const auto outputs = c.module->getOutputs(selection, 50);
        EXPECT_EQ(outputs[0].label, c.firstLabel) << c.what;
        EXPECT_EQ(outputs[0].condition.kind, c.firstKind) << c.what;
        if (outputs.size() == 2) {
            EXPECT_EQ(outputs[1].label, QString("timeout")) << c.what;
        }
        // B must be found even when one output is shown, otherwise a link hidden by setting the
        // limit to 0 would be missed when its target is looked up.
        EXPECT_TRUE(c.module->hasNext("B")) << c.what;

        // Linking the first output sets the exit it shows.
        c.module->setNext(selection, "onTrue", "N");
        // A count of one also shows that getOutputs and hasNext wrote nothing.
        ASSERT_EQ(selection.updates.size(), 1);
        EXPECT_EQ(as<ConditionalModule>(selection.updates[0]).onTrue, QString("N")) << c.what;
    }

    // The single output has the look of its own type, so read keys and queue are compared
    // separately. Both reuse one selection, although it was built with the read keys module.
    const auto single = readKeys(0);
    FakeSelection selection{single};
    const auto one = single->getOutputs(selection, 50);
    EXPECT_EQ(one[0].condition.icon, ModuleIcons::asterisk);
    EXPECT_EQ(one[0].condition.color, 0xC86C5CE7u);
    const auto q = queue(0, 0);
    const auto queueOutput = q->getOutputs(selection, 50);
    EXPECT_EQ(queueOutput[0].condition.icon, ModuleIcons::circle_clock);
    EXPECT_EQ(queueOutput[0].condition.color, 0xFFFCA503u);
}

TEST(SwitchingOutputs, AModuleMadeFromTheSingleOutputIsLinkedToOnTrue)
{
    // The queue has no limit set here, so its one output is keyed onTrue, and its JSON stores that
    // exit as "Next".
    auto m = std::make_shared<SimpleQueueModule>("Q", 10, 4);
    FakeSelection selection{m};
    auto added = std::make_shared<OriginModule>("Module7", 0, 0);
    const ModulePtr placed = m->setNextWithCoordinates(selection, "onTrue", added);
    ASSERT_EQ(selection.updates.size(), 1);
    EXPECT_EQ(selection.updates[0]->toJson()["Next"], "Module7");
    // The new module was made at 0, 0 but comes back placed relative to the queue at 10, 4: two to
    // the left gives 8 and two down gives 6.
    EXPECT_EQ(placed->xPos, 8);
    EXPECT_EQ(placed->yPos, 6);
}

// The kind's link operations reach the exits each type stores under its own keys.
TEST(OwnExitKeys, KindLinksWriteTheTypesKeys)
{
    struct Case
    {
        ModulePtr module;
        const char* trueKey;
        const char* falseKey;
    };
    // The order of each pair matters: the first key receives what is linked to onTrue, the second
    // what is linked to onFalse. Swapping the two in a type would send calls down the wrong
    // branch, so a new type of this kind needs a row here.
    const std::vector<Case> cases = {
        {std::make_shared<AdvancedRAIModule>("M", 0, 0), "OnSuccess", "OnError"},
        {std::make_shared<DayNightModule>("M", 0, 0), "Internal", "External"},
        {std::make_shared<HolidaysModule>("M", 0, 0), "DuringHoliday", "OutsideHoliday"},
        {std::make_shared<OriginModule>("M", 0, 0), "Internal", "External"},
        {std::make_shared<OfficeHoursModule>("M", 0, 0), "DuringOfficeHour", "OutsideOfficeHour"},
        {std::make_shared<OutboundAPIModule>("M", 0, 0), "OnSuccess", "OnError"},
        {std::make_shared<ReadKeysModule>("M", 0, 0), "OnReadOk", "OnTimeOut"},
        {std::make_shared<SimpleQueueModule>("M", 0, 0), "Next", "TimeoutOrMaxCall"},
        {std::make_shared<TestStatusModule>("M", 0, 0), "PhoneAvailable", "PhoneNotAvailable"},
        {std::make_shared<UsersGroupModule>("M", 0, 0), "NextInGroup", "NextNotInGroup"},
        {std::make_shared<VarConditionModule>("M", 0, 0), "OnTrue", "OnFalse"},
    };
    for (const auto& c : cases) {
        FakeSelection selection{c.module};
        c.module->setNext(selection, "onTrue", "T");
        // The second link is made on the module just written. Called on c.module it would start
        // from an unlinked source and the onTrue link would be missing from the last update.
        selection.updates.back()->setNext(selection, "onFalse", "T");
        // Holding the pointer by value keeps this module for the removal below, after which back()
        // is a different update.
        const ModulePtr linked = selection.updates.back();
        // Both exits go to the same target T, so one removal has to clear both keys. The module
        // type in the message tells which row failed.
        EXPECT_EQ(linked->toJson()[c.trueKey], "T") << c.module->moduleType().toStdString();
        EXPECT_EQ(linked->toJson()[c.falseKey], "T") << c.module->moduleType().toStdString();
        EXPECT_TRUE(linked->hasNext("T"));

        linked->removeNext(selection, "T");
        const json::Json cleared = selection.updates.back()->toJson();
        EXPECT_EQ(cleared[c.trueKey], "") << c.module->moduleType().toStdString();
        EXPECT_EQ(cleared[c.falseKey], "") << c.module->moduleType().toStdString();
    }
}
