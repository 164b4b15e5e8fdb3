#pragma once

#include "models/dialplan/ConditionalModule.h"
#include "models/dialplan/ModuleFields.h"
#include "models/dialplan/form/ModuleConfig.h"

namespace halix {

// Branches on membership in a list of users; the exits are stored under "NextInGroup" and
// "NextNotInGroup".
class UsersGroupModule final : public ModuleRecord<UsersGroupModule, ConditionalModule>
{
public:
    static constexpr ModuleTypeId kType{"UserGroup", "users_group", ModuleIcons::user_multiple_group};

    UsersGroupModule() = default;
    UsersGroupModule(QString name, double xPos, double yPos) : ModuleRecord(std::move(name), xPos, yPos) {}

    // The listed users, by username.
    QList<QString> allChild;

    QString onTrueLabel() const override { return QStringLiteral("included"); }
    QString onFalseLabel() const override { return QStringLiteral("not_included"); }

    ModuleConfig getConfig(const ModuleFormContext& context) const override;

    static ModuleFieldList<UsersGroupModule> ownFields();
};

} // namespace halix
