#pragma once

// A conditional type declared the way every module type is, for tests of the kind.

#include "models/dialplan/ConditionalModule.h"
#include "models/dialplan/ModuleFields.h"

namespace halix::test {

class TestConditionModule final : public ModuleRecord<TestConditionModule, ConditionalModule>
{
public:
    static constexpr ModuleTypeId kType{"TestCondition", "test_condition", ModuleIcons::question_computer};

    TestConditionModule() = default;
    TestConditionModule(QString name, double xPos, double yPos) : ModuleRecord(std::move(name), xPos, yPos) {}

    static ModuleFieldList<TestConditionModule> ownFields()
    {
        return {json::optional<TestConditionModule>("OnTrue", &ConditionalModule::onTrue),
                json::optional<TestConditionModule>("OnFalse", &ConditionalModule::onFalse)};
    }
};

} // namespace halix::test
