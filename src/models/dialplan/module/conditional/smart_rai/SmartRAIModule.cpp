/*
 * Stores the AI-driven menu, resizes its entry list and links its entries to other modules. An
 * output is found by its entry's key, while a target is held by module name. The linking methods
 * are const: they change a copy of the module and hand it to the selection through `updateModule`,
 * so `*this` keeps its old links after the call.
 */
#include "models/dialplan/module/conditional/smart_rai/SmartRAIModule.h"

#include "models/dialplan/DialplanLayoutError.h"
#include "models/dialplan/DialplanModuleUtils.h"
#include "models/dialplan/DialplanSelectionRef.h"
#include "models/dialplan/ModuleSpread.h"
#include "models/dialplan/module/conditional/ChoiceKeys.h"

namespace halix {

const json::Fields<SmartRAIChoice>& SmartRAIChoice::jsonFields()
{
    using C = SmartRAIChoice;
    // Built on the first call and shared afterwards, which makes the returned reference valid for
    // the rest of the program. The key is stored as "code" and the target as "outgoing".
    static const json::Fields<C> fields{
        json::defaulted("code", &C::key, QString()), json::optional("name", &C::name),
        json::optional("explain", &C::explain),      json::optional("example", &C::example),
        json::optional("outgoing", &C::action),
    };
    return fields;
}

SmartRAIModule::SmartRAIModule(QString companyName, QString name, double xPos, double yPos)
    : ModuleRecord(std::move(name), xPos, yPos)
{
    // `this->` is needed because the parameter hides the member of the same name.
    this->companyName = std::move(companyName);
}

ModuleFieldList<SmartRAIModule> SmartRAIModule::ownFields()
{
    using M = SmartRAIModule;
    // The company name is the one required field. The default voice is the first of `kVoices`, so
    // reordering that table changes the voice of modules stored without one.
    return {
        json::optional<M>("OnTrue", &ConditionalModule::onTrue),
        json::optional<M>("OnFalse", &ConditionalModule::onFalse),
        json::defaulted<M>("voiceId", &M::voiceID, QString::fromLatin1(kVoices[0].id)),
        json::defaulted<M>("voiceSpeed", &M::voiceSpeed, QStringLiteral("normal")),
        json::defaulted<M>("language", &M::language, QStringLiteral("fr")),
        json::defaulted<M>("iaName", &M::aiName, QString::fromUtf8(kDefaultAiName)),
        json::required<M>("entrepriseName", &M::companyName),
        json::defaulted<M>("choices", &M::choices, QList<SmartRAIChoice>()),
    };
}

QList<SmartRAIChoice> SmartRAIModule::choicesWithCount(const QList<SmartRAIChoice>& choices, qsizetype count)
{
    // A negative count is treated as 0 and gives an empty list.
    count = std::max<qsizetype>(count, 0);
    // Of 5 entries with a count of 3, `mid(2)` keeps indexes 2, 3 and 4 with their keys and
    // targets.
    if (count < choices.size())
        return choices.mid(choices.size() - count);
    QList<SmartRAIChoice> out = choices;
    while (out.size() < count) {
        SmartRAIChoice added;
        // Searched over `out` and not `choices`, so that each new key takes account of the entries
        // appended just before it.
        added.key = findAvailableChoiceKey(choiceKeys(out));
        out.append(added);
    }
    return out;
}

QList<ModuleOutput> SmartRAIModule::getOutputs(const DialplanSelectionRef& ref, double height) const
{
    QList<ModuleOutput> outputs;
    // Outputs follow the order of the entries; an entry without a target still gets its output.
    for (const auto& choice : choices)
        outputs.append(ModuleOutput(DigitCondition(kOutputColor, choice.key),
                                    DialplanModuleUtils::getModuleOutputExit(ref, choice.action), height));
    return outputs;
}

bool SmartRAIModule::hasNext(const QString& name) const
{
    // An entry whose target is none equals no name, but one holding "" matches an empty name.
    // `onTrue` and `onFalse` are not looked at.
    for (const auto& choice : choices)
        if (choice.action == name)
            return true;
    return false;
}

void SmartRAIModule::setNext(DialplanSelectionRef& ref, const QString& key, const QString& name) const
{
    for (qsizetype i = 0; i < choices.size(); ++i) {
        // The first entry with the key takes the target and the search ends. If no entry has the
        // key, the selection is not updated at all.
        if (choices[i].key == key) {
            ref.updateModule(copyWith(*this, [&](SmartRAIModule& m) { m.choices[i].action = name; }));
            return;
        }
    }
}

void SmartRAIModule::removeNext(DialplanSelectionRef& ref, const QString& name) const
{
    // Written back even when nothing matched.
    ref.updateModule(copyWith(*this, [&](SmartRAIModule& m) {
        // Several entries may lead to the same module, so the loop goes on after a match. The
        // targets become "" and not none.
        for (auto& choice : m.choices)
            if (choice.action == name)
                choice.action = QString();
    }));
}

ModulePtr SmartRAIModule::setNextWithCoordinates(DialplanSelectionRef& ref, const QString& key,
                                                 const ModulePtr& newModule) const
{
    const int count = static_cast<int>(choices.size());
    int index = -1;
    for (int i = 0; i < count && index < 0; ++i) {
        if (choices[i].key == key)
            index = i;
    }
    // For an unknown key the module comes back with its position unchanged, and no link is made.
    if (index < 0)
        return newModule;
    // The column depends on the entry's place in the list and on the number of entries, not on the
    // key's digit.
    const int dx = ModuleSpread::offset(index, count);
    ModulePtr placed = newModule->withPosition(xPos + dx, yPos + 3);
    // Only the link is written to the selection here; the placed module itself is handed back to
    // the caller, and the link refers to it by name.
    setNext(ref, key, placed->name);
    return placed;
}

} // namespace halix
