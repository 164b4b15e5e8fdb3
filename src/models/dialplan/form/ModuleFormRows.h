#pragma once

// Builders of the list forms: rows reached by their position, buttons, and the buttons that
// ask first (a confirmation, a time, a file) and write the answer into the module as it is
// when the answer comes.

#include "models/dialplan/form/ModuleFormAction.h"
#include "models/dialplan/form/ModuleFormFields.h"

#include <memory>
#include <type_traits>

namespace halix {

// A write of a module of type T taking a value of type V; `change(copy, value)` edits the
// copy and gives false when the value no longer fits the module, which is then left as it is.
template <class T, class V, class F> ModuleWrite writeIf(F change)
{
    return [change](const DialplanModule& current, const ControlValue& value) -> ModulePtr {
        const auto* typed = dynamic_cast<const T*>(&current);
        const V* reported = std::get_if<V>(&value);
        if (!typed)
            return nullptr;
        if constexpr (std::is_same_v<V, std::monostate>) {
            // A press reports nothing, whatever it carries.
            static const std::monostate nothing;
            reported = &nothing;
        }
        if (!reported)
            return nullptr;
        auto copy = std::static_pointer_cast<T>(typed->clone());
        if (!change(*copy, *reported))
            return nullptr;
        return copy;
    };
}

// The same for an answer: `change(copy, answer, console)` gives false when the answer cannot
// apply, and may add console lines either way. A `change(copy, answer, outcome)` may also name
// the failure's own notification in the outcome.
template <class T, class F> ActionWrite answerIf(F change)
{
    return [change](const DialplanModule& current, const ActionAnswer& answer) -> ActionOutcome {
        ActionOutcome outcome;
        const auto* typed = dynamic_cast<const T*>(&current);
        if (!typed)
            return outcome;
        auto copy = std::static_pointer_cast<T>(typed->clone());
        bool applied = false;
        if constexpr (std::is_invocable_v<F, T&, const ActionAnswer&, ActionOutcome&>)
            applied = change(*copy, answer, outcome);
        else
            applied = change(*copy, answer, outcome.console);
        if (applied)
            outcome.module = copy;
        return outcome;
    };
}

class ModuleFormRows
{
public:
    // The id of a field of row `index` of `list`: "allChoices[2].label".
    static QString rowId(const QString& list, qsizetype index, const QString& field = {})
    {
        QString id = list + QLatin1Char('[') + QString::number(index) + QLatin1Char(']');
        if (!field.isEmpty())
            id += QLatin1Char('.') + field;
        return id;
    }

    // Whether `list` still holds `shown` at `index`.
    template <class Row> static bool holds(const QList<Row>& list, qsizetype index, const Row& shown)
    {
        return index >= 0 && index < list.size() && list[index] == shown;
    }

    // A button; with no label key, an icon button.
    static ModuleControl button(QString id, QString labelKey, std::optional<SVGIcon> icon, ModuleWrite write)
    {
        ModuleControl control;
        control.kind = ControlKind::Button;
        control.id = std::move(id);
        control.translateLabel = !labelKey.isEmpty();
        control.label = std::move(labelKey);
        control.look.icon = icon;
        control.write = std::move(write);
        return control;
    }

    // A button that asks first.
    static ModuleControl asking(QString id, QString labelKey, std::optional<SVGIcon> icon, ModuleFormAction action)
    {
        ModuleControl control = button(std::move(id), std::move(labelKey), icon, {});
        control.action = std::make_shared<const ModuleFormAction>(std::move(action));
        return control;
    }

    // The deletion confirmation: trash icon, "shared.deletion", `message`, one action
    // "shared.delete"; success "notifications.success.delete", failure the delete error.
    static ModuleFormAction deletion(FormText message, ActionWrite write, bool danger = false)
    {
        ModuleFormAction action;
        action.dialog = ModuleFormAction::Dialog::Confirm;
        action.confirmation.title = FormText::key(QStringLiteral("shared.deletion"));
        action.confirmation.message = std::move(message);
        action.confirmation.actionKey = QStringLiteral("shared.delete");
        action.confirmation.danger = danger;
        action.successKey = QStringLiteral("notifications.success.delete");
        action.failureKey = QStringLiteral("notifications.error.delete");
        action.write = std::move(write);
        return action;
    }

    // Removes row `index` of `list` when it still holds `shown`.
    template <class T, class Row> static ActionWrite removeRow(QList<Row> T::*list, qsizetype index, Row shown)
    {
        return answerIf<T>([list, index, shown](T& m, const ActionAnswer&, QStringList&) {
            if (!holds(m.*list, index, shown))
                return false;
            (m.*list).removeAt(index);
            return true;
        });
    }

    // The row list `id` holding `rows`.
    static ModuleControl rowList(QString id, QList<ModuleControl> rows)
    {
        ModuleControl control;
        control.kind = ControlKind::RowList;
        control.id = std::move(id);
        control.children = std::move(rows);
        return control;
    }

    // The box and the buttons under it fit the form of the editor's module card.
    static constexpr int kListBoxHeight = 200;

    // The row list `id` in a framed box of a fixed height that scrolls its rows: empty or full,
    // the box keeps its place and what stands under it stays where it is.
    static ModuleControl listBox(QString id, QList<ModuleControl> rows)
    {
        ModuleControl control = rowList(std::move(id), std::move(rows));
        control.look.framed = true;
        control.look.height = kListBoxHeight;
        return control;
    }
};

} // namespace halix
