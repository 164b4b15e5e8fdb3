/*
 * Builds the controls that module forms share, each filled from the module's stored values and the
 * site lists in the context. A control carries its id, what it shows and, for an editable field, a
 * write that later turns a reported value into a changed module. The pickers with keyed entries go
 * through `choice`, which also covers a stored value missing from the list. Building a form
 * changes no module; that happens only when a write runs.
 */
#include "models/dialplan/form/ModuleFormFields.h"

#include <algorithm>

namespace halix {

namespace {
constexpr int kLabelMaxLength = 26;

// Base of the label, note and plain text fields; maxLength and lines are left for the caller to
// set on the result.
ModuleControl textControl(QString id, QString labelKey, QString value, ModuleWrite write)
{
    ModuleControl control;
    control.kind = ControlKind::Text;
    control.id = std::move(id);
    control.label = std::move(labelKey);
    control.value = std::move(value);
    control.write = std::move(write);
    return control;
}
} // namespace

ModuleControl ModuleFormFields::labelField(const DialplanModule& module)
{
    auto control =
        textControl(QStringLiteral("label"), QStringLiteral("shared.label"), module.label.value_or(QString()),
                    [](const DialplanModule& current, const ControlValue& value) -> ModulePtr {
                        const QString* text = std::get_if<QString>(&value);
                        // The write edits the module passed to it, not the one the form was built
                        // from, and gives null for a value that is not text.
                        return text ? current.withLabel(*text) : nullptr;
                    });
    // The write does not test the length itself; the limit works through
    // `ModuleFormChange::apply`. 26 passes and 27 is refused, counted in UTF-16 units, so an emoji
    // may take two.
    control.maxLength = kLabelMaxLength;
    return control;
}

ModuleControl ModuleFormFields::noteField(const DialplanModule& module, int lines)
{
    auto control = textControl(QStringLiteral("note"), QStringLiteral("dialplans.module_config.note"),
                               module.note.value_or(QString()),
                               [](const DialplanModule& current, const ControlValue& value) -> ModulePtr {
                                   const QString* text = std::get_if<QString>(&value);
                                   return text ? current.withNote(*text) : nullptr;
                               });
    control.lines = lines;
    return control;
}

ModuleControl ModuleFormFields::textField(QString id, QString labelKey, const std::optional<QString>& value,
                                          ModuleWrite write)
{
    return textControl(std::move(id), std::move(labelKey), value.value_or(QString()), std::move(write));
}

ModuleControl ModuleFormFields::choice(QString id, QString labelKey, QList<ControlEntry> entries, QString value,
                                       bool search, ModuleWrite write, std::optional<FormText> ownText)
{
    ModuleControl control;
    control.kind = ControlKind::Choice;
    control.id = std::move(id);
    control.label = std::move(labelKey);
    control.entries = std::move(entries);
    control.value = std::move(value);
    control.search = search;
    control.write = std::move(write);
    // Reads `control.value` because the parameter has already been moved from. A stored value
    // outside the entries stays visible, as `ownText` or else as its raw text, instead of looking
    // like an empty choice.
    if (!control.entry(control.value))
        control.ownText = ownText ? std::move(*ownText) : FormText::plain(control.value);
    return control;
}

QList<ControlEntry> ModuleFormFields::durationEntries(const DurationSpec& spec)
{
    QList<ControlEntry> entries;
    // A step below 1 would never reach max and loop forever, so it yields no range; the extra
    // values are still added.
    if (spec.step >= 1) {
        for (qint64 s = spec.min; s <= spec.max; s += spec.step) {
            entries.append({QString::number(s), (s == 0 && spec.withUnlimited)
                                                    ? FormText::key(spec.unlimitedKey)
                                                    : FormText::duration(s, spec.shortForm)});
        }
    }
    // With min 0, max 60, step 15 and extra {30, 90}, the range gives 0, 15, 30, 45, 60; then 30
    // turns to the long form in its place and 90 goes to the end. The extras are not sorted in,
    // and an extra 0 replaces the unlimited text.
    for (qint64 s : spec.extra) {
        const QString key = QString::number(s);
        auto it = std::find_if(entries.begin(), entries.end(), [&](const ControlEntry& e) { return e.key == key; });
        if (it != entries.end())
            it->text = FormText::duration(s, false);
        else
            entries.append({key, FormText::duration(s, false)});
    }
    return entries;
}

ModuleControl ModuleFormFields::durationChoice(QString id, QString labelKey, qint64 seconds, const DurationSpec& spec,
                                               ModuleWrite write)
{
    // The duration text is used only when `seconds` is off the list: a stored 75 among whole
    // minutes shows as a duration, not as the bare number.
    return choice(std::move(id), std::move(labelKey), durationEntries(spec), QString::number(seconds), spec.search,
                  std::move(write), FormText::duration(seconds, spec.shortForm));
}

ModuleControl ModuleFormFields::musicChoice(QString id, QString labelKey, const std::optional<QString>& stored,
                                            const ModuleFormContext& context, ModuleWrite write)
{
    ControlEntries entries;
    entries.add(QString(), FormText::key(QStringLiteral("shared.none_f")));
    // The name is the key, so a second music of the same name could not be told apart and is
    // skipped.
    for (const auto& music : context.musics)
        if (!entries.contains(music.name))
            entries.add(music.name, FormText::plain(music.name));
    const QString name = stored.value_or(QString());
    // While the music list is empty, each stored name shows as none; the module keeps its name
    // until a write replaces it.
    const bool known = std::any_of(context.musics.begin(), context.musics.end(),
                                   [&](const models::OrvoMusic& m) { return m.name == name; });
    ModuleControl control =
        choice(std::move(id), std::move(labelKey), entries.take(), known ? name : QString(), true, std::move(write));
    // Set after `choice`, which marks the control as a plain Choice.
    control.kind = ControlKind::Music;
    return control;
}

QList<ControlEntry> ModuleFormFields::dialplanEntries(const ModuleFormContext& context)
{
    ControlEntries entries;
    entries.add(QString(), FormText::key(QStringLiteral("shared.none_m")));
    // The name is the key that gets reported; the label is only for display.
    for (const auto& dialplan : context.dialplans)
        entries.add(dialplan.name, FormText::plain(dialplan.label));
    return entries.take();
}

ModuleControl ModuleFormFields::switchField(QString id, QString labelKey, bool value, ModuleWrite write)
{
    ModuleControl control;
    control.kind = ControlKind::Switch;
    control.id = std::move(id);
    control.label = std::move(labelKey);
    // A switch keeps its state in `checked`, not in the `value` text.
    control.checked = value;
    control.write = std::move(write);
    return control;
}

// Has no write: `ModuleFormChange::apply` refuses any value sent to the row itself.
ModuleControl ModuleFormFields::row(QString id, QList<ModuleControl> children)
{
    ModuleControl control;
    control.kind = ControlKind::Row;
    control.id = std::move(id);
    control.children = std::move(children);
    return control;
}

ModuleControl ModuleFormFields::numberChoice(QString id, QString labelKey, qint64 from, qint64 to, qint64 value,
                                             const QString& zeroKey, ModuleWrite write)
{
    QList<ControlEntry> entries;
    // From 0 to 3 with a zeroKey gives the translated text, then 1, 2, 3. A stored 7 is off the
    // list and shows as plain 7.
    for (qint64 n = from; n <= to; ++n)
        entries.append({QString::number(n),
                        n == 0 && !zeroKey.isEmpty() ? FormText::key(zeroKey) : FormText::plain(QString::number(n))});
    return choice(std::move(id), std::move(labelKey), std::move(entries), QString::number(value), false,
                  std::move(write));
}

// Leaves `write` unset; `usersChoice` adds it, and without one `ModuleFormChange::apply` refuses
// each report.
ModuleControl ModuleFormFields::usersChoiceControl(QString id, QString labelKey, const QStringList& stored,
                                                   const ModuleFormContext& context)
{
    ModuleControl control;
    control.kind = ControlKind::MultipleChoice;
    control.id = std::move(id);
    control.label = std::move(labelKey);
    control.search = true;
    ControlEntries entries;
    for (const auto& user : context.users) {
        if (entries.contains(user.username))
            continue;
        entries.add(user.username, FormText::plain(user.toString()));
        // Stored names that match no user are left out of `selected`, which `usersChoice` later
        // compares with the report to find the tapped users.
        if (stored.contains(user.username))
            control.selected.append(user.username);
    }
    control.entries = entries.take();
    return control;
}

QSet<QString> ModuleFormFields::usernames(const ModuleFormContext& context)
{
    QSet<QString> out;
    out.reserve(context.users.size());
    for (const auto& user : context.users)
        out.insert(user.username);
    return out;
}

} // namespace halix
