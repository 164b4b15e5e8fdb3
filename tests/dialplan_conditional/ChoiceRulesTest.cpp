/*
 * Checks how keys are given to the choices of the RAI modules. A new key is the smallest number
 * from 0 whose text is not taken, whatever the order of the list and whether or not the other keys
 * are numbers. The same rule is tested as a free function, through two modules, and where the
 * smart RAI list is resized.
 */
#include "Printers.h"
#include "models/dialplan/module/conditional/ChoiceKeys.h"
#include "models/dialplan/module/conditional/ConditionalModules.h"

#include <gtest/gtest.h>

using namespace halix;

TEST(FreeChoiceKey, FirstUnusedNumberFromZero)
{
    struct Case
    {
        QList<QString> keys;
        const char* expected;
    };
    const Case cases[] = {
        {{}, "0"},
        {{"0", "2"}, "1"},
        {{"1", "3"}, "0"},
        {{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}, "10"},
        {{"a", "b"}, "0"},
        {{"00", "0"}, "1"}, // "00" is not "0"
        {{"2", "1", "0"}, "3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(findAvailableChoiceKey(c.keys), c.expected) << c.keys.join(',').toStdString();
}

TEST(FreeChoiceKey, ModulesUseTheirEntryKeys)
{
    RAIModule rai;
    rai.allChoices = {{"", "0", ""}, {"", "2", ""}};
    EXPECT_EQ(rai.findAvailableChoiceKey(), "1");
    // Keys "0", "1", "2": deleting "1" and adding gives "0", "2", "1".
    rai.allChoices = {{"", "0", ""}, {"", "1", ""}, {"", "2", ""}};
    // The entry goes before the key is looked up, which frees "1"; the new entry then lands at the
    // end, so list order and key order part ways.
    rai.allChoices.removeAt(1);
    rai.allChoices.append({"", rai.findAvailableChoiceKey(), ""});
    EXPECT_EQ(choiceKeys(rai.allChoices), (QList<QString>{"0", "2", "1"}));

    AdvancedRAIModule advanced;
    advanced.allChoices = {{"a", "x"}, {"b", "y"}};
    EXPECT_EQ(advanced.findAvailableChoiceKey(), "0");
}

TEST(SmartRAICount, DropsFromTheFrontAndAddsFreeKeys)
{
    // Gives each entry a name made from its key, so that a kept entry can be told from one added
    // with a key alone.
    auto keyed = [](QList<QString> keys) {
        QList<SmartRAIChoice> out;
        for (const auto& k : keys) {
            SmartRAIChoice c;
            c.key = k;
            c.name = QStringLiteral("name ") + k;
            out.append(c);
        }
        return out;
    };
    struct Case
    {
        QList<QString> keys;
        qsizetype count;
        QList<QString> expected;
    };
    // Shrinking five entries to 2 drops the first three and keeps "3" and "4". Growing "1", "3" to
    // 4 leaves them in front and appends the free keys "0" and "2".
    const Case cases[] = {
        {{"0", "1", "2", "3", "4"}, 2, {"3", "4"}},
        {{"1", "3"}, 4, {"1", "3", "0", "2"}},
        {{}, 3, {"0", "1", "2"}},
        {{"0", "1"}, 2, {"0", "1"}},
        {{"0", "1", "2"}, 0, {}},
        {{"a", "b"}, 3, {"a", "b", "0"}},
    };
    for (const auto& c : cases) {
        const auto result = SmartRAIModule::choicesWithCount(keyed(c.keys), c.count);
        EXPECT_EQ(choiceKeys(result), c.expected) << c.keys.join(',').toStdString() << " -> " << c.count;
    }

    // Kept entries keep every field; new ones have only a key.
    const auto kept = SmartRAIModule::choicesWithCount(keyed({"0", "1", "2", "3", "4"}), 2);
    EXPECT_EQ(kept[0], keyed({"3"})[0]);
    const auto grown = SmartRAIModule::choicesWithCount(keyed({"1"}), 2);
    EXPECT_EQ(grown[1].name, std::nullopt);
    EXPECT_EQ(grown[1].action, std::nullopt);
}
