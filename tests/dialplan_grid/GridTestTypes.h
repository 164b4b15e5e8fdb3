/*
 * Gives the grid tests two linkable module types, one with a single next link and one with a
 * true/false pair, and builders that return placed modules as shared pointers. Targets are given
 * by module name, so a test can name a module that comes later in its list or is not in it at all.
 * The start, classic and condition builders pass their targets through link, which keeps a link
 * left out apart from one set to empty text.
 */
#pragma once

// Module types of each base kind for the grid tests, declared the way every module type is,
// and small builders.

#include "models/dialplan/ClassicModule.h"
#include "models/dialplan/ConditionalModule.h"
#include "models/dialplan/Dialplan.h"
#include "models/dialplan/ModuleFields.h"
#include "models/dialplan/OnlyOutModule.h"
#include "models/dialplan/StartModule.h"

namespace halix::test {

class GridClassicModule final : public ModuleRecord<GridClassicModule, ClassicModule>
{
public:
    static constexpr ModuleTypeId kType{"GridClassic", "grid_classic", ModuleIcons::list};
    GridClassicModule() = default;
    static ModuleFieldList<GridClassicModule> ownFields()
    {
        return {json::optional<GridClassicModule>("Next", &ClassicModule::next)};
    }
};

class GridConditionModule final : public ModuleRecord<GridConditionModule, ConditionalModule>
{
public:
    static constexpr ModuleTypeId kType{"GridCondition", "grid_condition", ModuleIcons::question_computer};
    GridConditionModule() = default;
    static ModuleFieldList<GridConditionModule> ownFields()
    {
        return {json::optional<GridConditionModule>("OnTrue", &ConditionalModule::onTrue),
                json::optional<GridConditionModule>("OnFalse", &ConditionalModule::onFalse)};
    }
};

// Null becomes nullopt, while "" becomes an engaged optional holding empty text. A module built as
// classic("M", 10, 5, "") thus has a link that is present but names nothing.
inline std::optional<QString> link(const char* name)
{
    return name ? std::optional<QString>(QString::fromLatin1(name)) : std::nullopt;
}

inline ModulePtr start(const char* name, double x, double y, const char* next = nullptr)
{
    auto m = std::make_shared<StartModule>(QString::fromLatin1(name), x, y);
    m->next = link(next);
    return m;
}

inline ModulePtr classic(const char* name, double x, double y, const char* next = nullptr)
{
    auto m = std::make_shared<GridClassicModule>();
    m->name = QString::fromLatin1(name);
    m->xPos = x;
    m->yPos = y;
    m->next = link(next);
    return m;
}

// Each output can be left out on its own: nullptr followed by "T" links onFalse only.
inline ModulePtr condition(const char* name, double x, double y, const char* onTrue = nullptr,
                           const char* onFalse = nullptr)
{
    auto m = std::make_shared<GridConditionModule>();
    m->name = QString::fromLatin1(name);
    m->xPos = x;
    m->yPos = y;
    m->onTrue = link(onTrue);
    m->onFalse = link(onFalse);
    return m;
}

// The type texts are fixed here, so modules from this builder differ only in name and position.
inline ModulePtr terminal(const char* name, double x, double y)
{
    auto m = std::make_shared<OnlyOutModule>(QStringLiteral("Hangup"), QStringLiteral("hangup"));
    m->name = QString::fromLatin1(name);
    m->xPos = x;
    m->yPos = y;
    return m;
}

// A module of a type outside the table.
inline ModulePtr unknown(const char* name, double x, double y)
{
    auto m = std::make_shared<DialplanModule>(QStringLiteral("Mystery"), QStringLiteral("mystery"));
    m->name = QString::fromLatin1(name);
    m->xPos = x;
    m->yPos = y;
    return m;
}

} // namespace halix::test
