#include "models/dialplan/ModuleTypeTable.h"
#include "models/dialplan/module/ClassicAndTerminalModules.h"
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

TEST(ModuleTranslations, EveryTypeNameAndSettingLabelIsInEveryLanguage)
{
    QStringList keys;
    for (const auto& entry : moduleTypeTable())
        keys.append(QStringLiteral("dialplans.modules.") + entry.defaultLabel);
    keys << "dialplans.modules.condition.onTrue"
         << "dialplans.modules.condition.onFalse";
    addLabels<AlterCIDAction>(keys);
    addLabels<AnonymousCallAction>(keys);
    addLabels<UserCallDevice>(keys);
    addLabels<extended_queue::Strategy>(keys);
    addLabels<GroupModuleStrategy>(keys);
    addLabels<personal_device::Device>(keys);
    addLabels<variable_call::VarType>(keys);
    addLabels<variable_call::Device>(keys);
    addLabels<set_var::VarType>(keys);
    addLabels<ReadNumberType>(keys);
    addLabels<ReadNumberMode>(keys);
    addLabels<ExternalCallFrom>(keys);
    addLabels<HangupMotive>(keys);
    addLabels<VoicemailMessage>(keys);
    addLabels<ConferenceVideoMode>(keys);
    // The video mode "None" borrows a shared key.
    keys.removeAll(QStringLiteral("shared.none_m"));

    for (const char* code : {"fr", "en", "de", "es", "nl", "it"}) {
        const json::Json texts = table(code);
        for (const auto& key : keys) {
            const auto it = texts.find(key.toStdString());
            EXPECT_TRUE(it != texts.end() && it->is_string() && !it->get<std::string>().empty())
                << code << ": " << key.toStdString();
        }
    }
}
