#pragma once

#include "models/dialplan/ConditionalModule.h"
#include "models/dialplan/ModuleFields.h"
#include "models/dialplan/form/ModuleConfig.h"

namespace halix {

// One entry of the key-press menu.
struct RAIChoice
{
    // Free comment, shown in the form only.
    QString label;
    // The keypad key as decimal text; also the entry's output key.
    QString key;
    // Name of the target module; "" when not linked.
    QString action;

    static const json::Fields<RAIChoice>& jsonFields();
    friend bool operator==(const RAIChoice&, const RAIChoice&) = default;
};

// The key-press voice menu: one output per entry and, while `timeout` is above 0, a
// time-out output. "OnTrue" and "OnFalse" are stored with the module but are no exits.
class RAIModule final : public ModuleRecord<RAIModule, ConditionalModule>
{
public:
    static constexpr ModuleTypeId kType{"RAI", "rai", ModuleIcons::steps_number};
    // Colour of the output badges.
    static constexpr QRgb kOutputColor = 0xC80984E3;

    RAIModule() = default;
    RAIModule(QString name, double xPos, double yPos) : ModuleRecord(std::move(name), xPos, yPos) {}

    // Longest duration of the menu in seconds; 0 is unlimited.
    qint64 timeout = 0;
    // The announcement: a music name.
    std::optional<QString> message;
    QList<RAIChoice> allChoices;
    // Name of the module reached on time-out.
    std::optional<QString> onTimeout;

    static ModuleFieldList<RAIModule> ownFields();

    ModuleConfig getConfig(const ModuleFormContext& context) const override;

    // The next free key over the entries' keys.
    QString findAvailableChoiceKey() const;

    QList<ModuleOutput> getOutputs(const DialplanSelectionRef& ref, double height) const override;
    bool hasNext(const QString& name) const override;
    void setNext(DialplanSelectionRef& ref, const QString& key, const QString& name) const override;
    void removeNext(DialplanSelectionRef& ref, const QString& name) const override;
    // Places the new module three rows below the output, in the output's column.
    ModulePtr setNextWithCoordinates(DialplanSelectionRef& ref, const QString& key,
                                     const ModulePtr& newModule) const override;
};

} // namespace halix
