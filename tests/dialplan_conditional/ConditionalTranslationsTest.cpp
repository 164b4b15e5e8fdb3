#include "dialplan/FakeSelection.h"

#include "models/dialplan/ModuleTypeTable.h"
#include "models/dialplan/module/conditional/ConditionalModules.h"
#include "models/json/Json.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace halix;

namespace {

json::Json table(const char* code)
{
    QFile file(QStringLiteral(":/resources/locales/%1.json").arg(QLatin1String(code)));
    if (!file.open(QIODevice::ReadOnly))
        return json::Json::object();
    return json::parse(file.readAll());
}

template <class Wrapper> void addLabels(QStringList& keys)
{
    for (const auto& value : Wrapper::values())
        keys.append(value.labelKey());
}

} // namespace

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
    ASSERT_GT(keys.size(), 60);

    for (const char* code : {"fr", "en", "de", "es", "nl", "it"}) {
        const json::Json texts = table(code);
        for (const auto& key : keys) {
            const auto it = texts.find(key.toStdString());
            EXPECT_TRUE(it != texts.end() && it->is_string() && !it->get<std::string>().empty())
                << code << ": " << key.toStdString();
        }
    }
}
