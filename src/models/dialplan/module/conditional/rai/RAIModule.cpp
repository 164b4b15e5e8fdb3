/*
 * Handles a menu branch with one exit per choice key and, when a time-out is set, one more for the
 * time-out. Choices lead on through their `action`, the name of the next module, while the
 * time-out uses `onTimeout`. Const methods build a changed copy and hand it to the selection with
 * `updateModule`. The number of outputs, time-out included, decides how far apart following
 * modules are placed, so `getOutputs` and `setNextWithCoordinates` must agree on when the time-out
 * counts.
 */
#include "models/dialplan/module/conditional/rai/RAIModule.h"

#include "models/dialplan/DialplanLayoutError.h"
#include "models/dialplan/DialplanModuleUtils.h"
#include "models/dialplan/DialplanSelectionRef.h"
#include "models/dialplan/ModuleSpread.h"
#include "models/dialplan/module/conditional/ChoiceKeys.h"

namespace halix {

const json::Fields<RAIChoice>& RAIChoice::jsonFields()
{
    static const json::Fields<RAIChoice> fields{
        json::required("Label", &RAIChoice::label),
        json::required("Key", &RAIChoice::key),
        json::required("Action", &RAIChoice::action),
    };
    return fields;
}

ModuleFieldList<RAIModule> RAIModule::ownFields()
{
    using M = RAIModule;
    return {
        json::optional<M>("OnTrue", &ConditionalModule::onTrue),
        json::optional<M>("OnFalse", &ConditionalModule::onFalse),
        json::defaulted<M>("TimeOut", &M::timeout, qint64(0)),
        json::optional<M>("Message", &M::message),
        json::defaulted<M>("AllChoix", &M::allChoices, QList<RAIChoice>()),
        json::optional<M>("OnTimeout", &M::onTimeout),
    };
}

QString RAIModule::findAvailableChoiceKey() const
{
    // The `halix::` prefix is needed: without it the name would find this member function, which
    // takes no argument.
    return halix::findAvailableChoiceKey(choiceKeys(allChoices));
}

QList<ModuleOutput> RAIModule::getOutputs(const DialplanSelectionRef& ref, double height) const
{
    QList<ModuleOutput> outputs;
    // Choices come first, in list order, and the time-out last. A choice without a linked module
    // still gets its output.
    for (const auto& choice : allChoices)
        outputs.append(ModuleOutput(DigitCondition(kOutputColor, choice.key),
                                    DialplanModuleUtils::getModuleOutputExit(ref, choice.action), height));
    // With a time-out of 0, the default, there is no such output, even if `onTimeout` still names
    // a module.
    if (timeout > 0)
        outputs.append(
            ModuleOutput(ModuleOutputCondition(kOutputColor, ModuleIcons::circle_clock, QStringLiteral("onTimeout")),
                         DialplanModuleUtils::getModuleOutputExit(ref, onTimeout), height));
    return outputs;
}

bool RAIModule::hasNext(const QString& name) const
{
    // Looks at the stored name regardless of `timeout`, so a link hidden by a time-out of 0 still
    // counts.
    if (onTimeout == name)
        return true;
    for (const auto& choice : allChoices)
        if (choice.action == name)
            return true;
    return false;
}

void RAIModule::setNext(DialplanSelectionRef& ref, const QString& key, const QString& name) const
{
    if (key == QLatin1String("onTimeout"))
        ref.updateModule(copyWith(*this, [&](RAIModule& m) { m.onTimeout = name; }));
    // Then, whatever the key, the first entry of that key; built from this module, not from
    // the copy above.
    for (qsizetype i = 0; i < allChoices.size(); ++i) {
        // Only the first entry changes if two choices share a key; an unknown key changes nothing.
        if (allChoices[i].key == key) {
            ref.updateModule(copyWith(*this, [&](RAIModule& m) { m.allChoices[i].action = name; }));
            return;
        }
    }
}

void RAIModule::removeNext(DialplanSelectionRef& ref, const QString& name) const
{
    // Written back even when nothing matched.
    ref.updateModule(copyWith(*this, [&](RAIModule& m) {
        // Clears the time-out and every choice naming the module, as several may lead to it;
        // cleared links become an empty text.
        if (m.onTimeout == name)
            m.onTimeout = QString();
        for (auto& choice : m.allChoices)
            if (choice.action == name)
                choice.action = QString();
    }));
}

ModulePtr RAIModule::setNextWithCoordinates(DialplanSelectionRef& ref, const QString& key,
                                            const ModulePtr& newModule) const
{
    const int count = static_cast<int>(allChoices.size());
    const bool hasTimeoutOutput = timeout > 0;
    // Three choices and a time-out of 10 give 4 outputs; with a time-out of 0 they give 3.
    const int outputs = count + (hasTimeoutOutput ? 1 : 0);
    int dx = 0;
    if (key == QLatin1String("onTimeout") && hasTimeoutOutput) {
        dx = ModuleSpread::timeoutOffset(count, outputs);
    } else {
        int index = -1;
        // Stops at the first match, the same entry `setNext` will link.
        for (int i = 0; i < count && index < 0; ++i) {
            if (allChoices[i].key == key)
                index = i;
        }
        // Without a matching choice, "onTimeout" is an error, as its output does not exist. Any
        // other key returns the new module with neither position nor link changed.
        if (index < 0) {
            if (key == QLatin1String("onTimeout"))
                throw DialplanLayoutError("no time-out output");
            return newModule;
        }
        // The spread depends on all outputs: the second of three choices with a time-out uses
        // index 1 of 4.
        dx = ModuleSpread::offset(index, outputs);
    }
    // The column shifts by `dx` and the row is three below this module. Linking comes after
    // placing and uses the placed module's name.
    ModulePtr placed = newModule->withPosition(xPos + dx, yPos + 3);
    setNext(ref, key, placed->name);
    return placed;
}

} // namespace halix
