#pragma once

// The site lists and modules of tests/fixtures/dialplan_forms, and helpers to build and
// change forms over them.

#include "controllers/AccountConfigController.h"
#include "controllers/selection/site/DialplansSelectionController.h"
#include "models/dialplan/Dialplan.h"
#include "models/dialplan/form/ModuleFormChange.h"
#include "models/dialplan/form/ModuleFormContext.h"
#include "models/json/Json.h"
#include "support/Fixtures.h"

#include <QMap>

#include <string_view>

#include <gtest/gtest.h>

namespace halix::test {

inline QString s(const char* text)
{
    return QString::fromUtf8(text);
}

// A JSON fixture of dialplan_forms/.
inline json::Json formsFixture(const char* name)
{
    return readFixtureJson(QStringLiteral("dialplan_forms/") + QLatin1String(name));
}

inline json::Json parseText(std::string_view text)
{
    return json::parse(text);
}

inline QString text(const json::Json& value)
{
    return QString::fromStdString(value.get<std::string>());
}

// site.json: users, groups, SDA numbers, music names and dialplans, as a form reads them.
inline ModuleFormContext fixtureContext()
{
    const json::Json site = formsFixture("site.json");
    ModuleFormContext context;
    context.today = QDate(2026, 12, 14);
    for (const auto& u : site["users"]) {
        models::User user;
        user.username = text(u["userName"]);
        user.name = text(u["name"]);
        user.firstname = text(u["firstName"]);
        user.internalNum = text(u["internalNum"]);
        context.users.append(user);
    }
    for (const auto& g : site["groups"]) {
        models::Group group;
        group.groupName = text(g["groupName"]);
        group.label = text(g["label"]);
        context.groups.append(group);
    }
    for (const auto& n : site["sdas"]) {
        models::SDA sda;
        sda.number = text(n);
        context.sdas.append(sda);
    }
    qint64 id = 1;
    for (const auto& m : site["musics"])
        context.musics.append({id++, text(m), 3});
    for (int n = 1; n <= 5; ++n)
        context.flipFlopCodes.append({QStringLiteral("*5%1").arg(n), QString::number(n)});
    for (const auto& d : site["dialplans"]) {
        Dialplan dialplan;
        dialplan.name = text(d["name"]);
        dialplan.label = text(d["label"]);
        context.dialplans.append(dialplan);
    }
    return context;
}

// One dialplan holding `modules`.
inline Dialplan dialplanOf(QList<ModulePtr> modules)
{
    Dialplan dialplan;
    dialplan.name = QStringLiteral("edited");
    dialplan.label = QStringLiteral("Edited");
    dialplan.modules = std::move(modules);
    return dialplan;
}

// Puts in `container` a document whose one dialplan, "main", holds `modules`, and selects it.
inline DialplansSelectionController& selectOnlyDialplan(state::Container& container, QList<ModulePtr> modules)
{
    Dialplan dialplan;
    dialplan.name = QStringLiteral("main");
    dialplan.modules = std::move(modules);
    auto document = std::make_shared<models::AccountConfig>();
    document->dialplans.allDialPlans = {dialplan};
    container.get(accountConfigControllerProvider).setValue(document);
    auto& selection = container.get(dialplansSelectionControllerProvider);
    selection.selectDialplan(dialplan);
    return selection;
}

// Replaces the module of the same name.
inline void put(Dialplan& dialplan, const ModulePtr& module)
{
    for (auto& m : dialplan.modules)
        if (m->name == module->name)
            m = module;
}

} // namespace halix::test
