/*
 * Gathers the translation keys that the conditional types build from their output labels,
 * enumeration labels and API variables, then checks them all against every language in one go. A
 * new label is picked up as soon as its type or table lists it.
 */
#include "dialplan/FakeSelection.h"

#include "models/dialplan/ModuleTypeTable.h"
#include "models/dialplan/module/conditional/ConditionalModules.h"
#include "support/LocaleKeys.h"

#include <gtest/gtest.h>

using namespace halix;

using test::addLabels;

// The texts the data side of the conditional types names: output captions, enumeration
// labels and the call variables of the outbound API.
TEST(ConditionalTranslations, EveryCaptionAndLabelIsInEveryLanguage)
{
    QStringList keys;
    test::FakeSelection selection;
    for (const auto& entry : conditionalModuleTypes()) {
        for (const ModuleOutput& output : entry.makeTemplate()->getOutputs(selection, 50))
            if (output.label)
                keys.append(QStringLiteral("dialplans.modules.condition.") + *output.label);
    }
    // Read keys without a timeout shows one output with no label, so its two captions are asked
    // for directly.
    ReadKeysModule readKeys;
    keys << QStringLiteral("dialplans.modules.condition.") + readKeys.onTrueLabel()
         << QStringLiteral("dialplans.modules.condition.") + readKeys.onFalseLabel();
    addLabels<ReadKeysVarType>(keys);
    addLabels<VarConditionVarType>(keys);
    addLabels<VarConditionCondition>(keys);
    addLabels<TestStatusType>(keys);
    for (const auto& row : OutboundAPIModule::kApiVarTypes)
        keys.append(QStringLiteral("dialplans.modules.outbound_api.var.") + QLatin1String(row.labelName));
    keys.removeDuplicates();
    // This guards against a nearly empty list, which would pass the language check without testing
    // much.
    ASSERT_GT(keys.size(), 60);

    test::expectInEveryLanguage(keys);
}
