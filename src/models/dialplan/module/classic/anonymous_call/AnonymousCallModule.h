/*
 * Declares the dialplan step that handles anonymous calls, with the table of actions it can take.
 * The action is held as its wire string and not as the enum, so the form and the JSON fields work
 * on the same QString, while AnonymousCallAction supplies the allowed values and their label keys
 * to the form.
 */
#pragma once

#include "models/dialplan/ClassicModule.h"
#include "models/dialplan/ModuleFields.h"
#include "models/dialplan/WireEnum.h"
#include "models/dialplan/form/ModuleConfig.h"

namespace halix {

enum class AnonymousCallActionEnum { Hangup, RequestInfoAndContinue };
inline constexpr EnumTable<AnonymousCallActionEnum, 2> kAnonymousCallActionValues{
    {{
        {AnonymousCallActionEnum::Hangup, "Hangup", "dialplans.modules.anonymous_call.hangup"},
        {AnonymousCallActionEnum::RequestInfoAndContinue, "RequestInfoAndContinue",
         "dialplans.modules.anonymous_call.request_identification"},
    }},
    AnonymousCallActionEnum::Hangup};
using AnonymousCallAction = WireEnum<AnonymousCallActionEnum, kAnonymousCallActionValues>;

// What the PBX does with an anonymous call at this step.
class AnonymousCallModule final : public ModuleRecord<AnonymousCallModule, ClassicModule>
{
public:
    static constexpr ModuleTypeId kType{"AnonymousCall", "anonymous_call", ModuleIcons::incognito_mode};

    // The template: an empty name at (0, 0).
    AnonymousCallModule() = default;
    AnonymousCallModule(QString name, double xPos, double yPos) : ModuleRecord(std::move(name), xPos, yPos) {}
    // The action comes first and the name second. Both are QString, so swapped arguments would
    // still compile.
    AnonymousCallModule(QString action, QString name, double xPos, double yPos);

    // A wire value of AnonymousCallActionEnum.
    QString action = QStringLiteral("Hangup");

    ModuleConfig getConfig(const ModuleFormContext& context) const override;

    static ModuleFieldList<AnonymousCallModule> ownFields();
};

} // namespace halix
