/*
 * Collects the translation keys of the module types and their setting enums, and expects each one,
 * apart from a shared key, in every language.
 */
#include "models/dialplan/ModuleTypeTable.h"
#include "models/dialplan/module/ClassicAndTerminalModules.h"
#include "support/LocaleKeys.h"

#include <gtest/gtest.h>

using namespace halix;

using test::addLabels;

TEST(ModuleTranslations, EveryTypeNameAndSettingLabelIsInEveryLanguage)
{
    QStringList keys;
    // Reading the table covers a newly added type without a change here, while a new enum needs
    // its own addLabels line below.
    for (const auto& entry : moduleTypeTable())
        keys.append(QStringLiteral("dialplans.modules.") + entry.defaultLabel);
    // These two output labels come from neither the table nor an enum, so they are named directly.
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

    test::expectInEveryLanguage(keys);
}
