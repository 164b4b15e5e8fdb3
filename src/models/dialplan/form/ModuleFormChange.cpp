/*
 * Applies a value reported by a form control to the dialplan as it stands now. The module is
 * looked up by name, the control by id in the latest form, and the value must fit that control
 * before its own write runs. Each refusal ends in a null result, so the caller must test it.
 */
#include "models/dialplan/form/ModuleFormChange.h"

#include "models/dialplan/form/FormDate.h"

#include <algorithm>

namespace halix {

namespace {
// An empty multiple choice passes, since all_of is true for no keys: a user may clear the whole
// selection.
bool fits(const ModuleControl& control, const ControlValue& value)
{
    switch (control.kind) {
    case ControlKind::Text: {
        const QString* text = std::get_if<QString>(&value);
        // A maxLength of 0 or less means no limit.
        return text && (control.maxLength <= 0 || text->size() <= control.maxLength) &&
               !firstFault(*text, control.mandatory, control.validators);
    }
    case ControlKind::Choice:
    case ControlKind::Music:
    case ControlKind::Language: {
        const QString* key = std::get_if<QString>(&value);
        return key && control.entry(*key);
    }
    case ControlKind::Switch:
        return std::holds_alternative<bool>(value);
    case ControlKind::MultipleChoice: {
        const QStringList* keys = std::get_if<QStringList>(&value);
        return keys && std::all_of(keys->begin(), keys->end(), [&](const QString& k) { return control.entry(k); });
    }
    case ControlKind::Button:
        return true;
    case ControlKind::Calendar: {
        const QString* text = std::get_if<QString>(&value);
        const QDate date = text ? FormDate::parse(*text) : QDate();
        // Both bounds are allowed days; text that does not parse gives an invalid date and is
        // refused first.
        return date.isValid() && date >= control.firstDate && date <= control.lastDate;
    }
    case ControlKind::Row:
    case ControlKind::RowList:
    case ControlKind::Table:
        return false;
    }
    return false;
}
} // namespace

ModulePtr ModuleFormChange::apply(const ModuleConfig& latest, const DialplanModule& formModule, const Dialplan& now,
                                  const QString& id, const ControlValue& value)
{
    const ModulePtr* current = nullptr;
    for (const auto& module : now.modules) {
        if (module && module->name == formModule.name) {
            current = &module;
            break;
        }
    }
    if (!current || (*current)->moduleType() != formModule.moduleType())
        return nullptr;
    const ModuleControl* control = latest.findControl(id);
    if (!control || !control->visible || !control->enabled || !control->write || !fits(*control, value))
        return nullptr;
    // The write gets the module from `now`, not `formModule`, so edits made since the form was
    // built are kept.
    return control->write(**current, value);
}

} // namespace halix
