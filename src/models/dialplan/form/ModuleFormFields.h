#pragma once

// The shared builders of module forms: label and note fields, text fields, enum choices,
// duration choices, music choices and switches, and the writes that turn a reported value
// into a changed copy of the module as it is now.

#include "models/dialplan/form/ControlEntries.h"
#include "models/dialplan/form/ModuleControl.h"
#include "models/dialplan/form/ModuleFormContext.h"
#include "models/dialplan/form/UserSelection.h"

#include <optional>

namespace halix {

// A write of a module of type T taking a value of type V; `change` edits the copy. Another
// module type or another kind of value gives nothing.
template <class T, class V, class F> ModuleWrite writeAs(F change)
{
    return [change](const DialplanModule& current, const ControlValue& value) -> ModulePtr {
        const auto* typed = dynamic_cast<const T*>(&current);
        const V* reported = std::get_if<V>(&value);
        if (!typed || !reported)
            return nullptr;
        return copyWith(*typed, [&](T& copy) { change(copy, *reported); });
    };
}

// The choices of a duration picker: min, min + step, ... up to max, then the extra values
// (the long form; one already listed keeps its place). With `withUnlimited` 0 shows the
// unlimited key.
struct DurationSpec
{
    qint64 min = 0;
    qint64 max = 1;
    qint64 step = 1;
    bool withUnlimited = false;
    QString unlimitedKey = QStringLiteral("shared.unlimited");
    QList<qint64> extra;
    bool shortForm = true;
    bool search = true;
};

class ModuleFormFields
{
public:
    // "shared.label", at most 26 characters, "" when absent; writes `label`.
    static ModuleControl labelField(const DialplanModule& module);
    // "dialplans.module_config.note" with `lines` lines, "" when absent; writes `note`.
    static ModuleControl noteField(const DialplanModule& module, int lines = 1);

    // A one-line text field showing `value` ("" when absent).
    static ModuleControl textField(QString id, QString labelKey, const std::optional<QString>& value,
                                   ModuleWrite write);

    // A choice selecting `value`; a value outside the entries shows `ownText`.
    static ModuleControl choice(QString id, QString labelKey, QList<ControlEntry> entries, QString value, bool search,
                                ModuleWrite write, std::optional<FormText> ownText = std::nullopt);

    // Every value of an enumeration wrapper in order, `fromName(stored)` selected, no search.
    template <class Wrapper>
    static ModuleControl enumChoice(QString id, QString labelKey, const QString& stored, ModuleWrite write)
    {
        QList<ControlEntry> entries;
        for (const auto& value : Wrapper::values())
            entries.append({value.name(), FormText::key(value.labelKey())});
        return choice(std::move(id), std::move(labelKey), std::move(entries), Wrapper::fromName(stored).name(), false,
                      std::move(write));
    }

    static QList<ControlEntry> durationEntries(const DurationSpec& spec);
    // A duration choice keyed by decimal seconds; an off-list value shows as a duration.
    static ModuleControl durationChoice(QString id, QString labelKey, qint64 seconds, const DurationSpec& spec,
                                        ModuleWrite write);

    // The music picker: "" for none ("shared.none_f"), then each music by name. A name that
    // is no loaded music shows none.
    static ModuleControl musicChoice(QString id, QString labelKey, const std::optional<QString>& stored,
                                     const ModuleFormContext& context, ModuleWrite write);

    // "" for none ("shared.none_m"), then each dialplan of the site by name, shown by label.
    static QList<ControlEntry> dialplanEntries(const ModuleFormContext& context);

    static ModuleControl switchField(QString id, QString labelKey, bool value, ModuleWrite write);

    // The whole numbers from..to keyed and shown in decimal, with 0 shown by `zeroKey` when
    // given; no search.
    static ModuleControl numberChoice(QString id, QString labelKey, qint64 from, qint64 to, qint64 value,
                                      const QString& zeroKey, ModuleWrite write);

    // The users multiple choice, with search: every user of the site in list order, keyed by
    // username and shown as "name firstname"; selected, the users whose username is stored,
    // in list order. `change(module, tapped)` toggles one user in the module's copy: each
    // report is applied as the users tapped since the form was built (UserSelection).
    template <class T, class F>
    static ModuleControl usersChoice(QString id, QString labelKey, const QStringList& stored,
                                     const ModuleFormContext& context, F change)
    {
        ModuleControl control = usersChoiceControl(std::move(id), std::move(labelKey), stored, context);
        control.write =
            writeAs<T, QStringList>([change, shown = control.selected](T& copy, const QStringList& reported) {
                for (const QString& tapped : UserSelection::taps(shown, reported))
                    change(copy, tapped);
            });
        return control;
    }
    static ModuleControl usersChoiceControl(QString id, QString labelKey, const QStringList& stored,
                                            const ModuleFormContext& context);
    // The site's usernames.
    static QSet<QString> usernames(const ModuleFormContext& context);

    // Controls side by side.
    static ModuleControl row(QString id, QList<ModuleControl> children);

    // The decimal seconds of a duration key.
    static qint64 seconds(const QString& key) { return key.toLongLong(); }
};

} // namespace halix
