#pragma once

#include "models/dialplan/ConditionalModule.h"
#include "models/dialplan/ModuleFields.h"
#include "models/dialplan/form/ModuleConfig.h"

namespace halix {

// One key/value pair of the advanced menu.
struct AdvancedRAIChoice
{
    QString key;
    QString value;

    static const json::Fields<AdvancedRAIChoice>& jsonFields();
    friend bool operator==(const AdvancedRAIChoice&, const AdvancedRAIChoice&) = default;
};

// A voice menu whose entries map keys to values; the two exits are success and error,
// stored under "OnSuccess" and "OnError".
class AdvancedRAIModule final : public ModuleRecord<AdvancedRAIModule, ConditionalModule>
{
public:
    static constexpr ModuleTypeId kType{"AdvancedRAI", "advanced_rai", ModuleIcons::ai_prompt_spark};

    AdvancedRAIModule() = default;
    AdvancedRAIModule(QString name, double xPos, double yPos) : ModuleRecord(std::move(name), xPos, yPos) {}

    // Longest duration in seconds; 0 is unlimited.
    qint64 timeout = 0;
    // The announcement: a music name.
    std::optional<QString> message;
    // Name of a variable, free text.
    std::optional<QString> variable;
    QList<AdvancedRAIChoice> allChoices;

    QString onTrueLabel() const override { return QStringLiteral("success"); }
    QString onFalseLabel() const override { return QStringLiteral("error"); }

    static ModuleFieldList<AdvancedRAIModule> ownFields();

    ModuleConfig getConfig(const ModuleFormContext& context) const override;

    // The next free key over the entries' keys.
    QString findAvailableChoiceKey() const;
};

} // namespace halix
