#pragma once

#include "constants/Validators.h"
#include "models/dialplan/DialplanModule.h"
#include "models/dialplan/form/ControlLook.h"
#include "models/dialplan/form/FormText.h"

#include <QDate>

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace halix {

// Calendar: marks its selected dates and reports the date clicked.
// Table: a table of check boxes; `entries` are its check columns (with their icons), and
// each child is a row (its label the row's text) holding one switch per column.
enum class ControlKind { Text, Choice, Switch, MultipleChoice, Music, Language, Button, Row, RowList, Calendar, Table };

struct ModuleFormAction;

// One entry of a choice: the key a choice stores and the text it shows.
struct ControlEntry
{
    QString key;
    FormText text;
    // A table column's heading icon (its text is the tooltip).
    std::optional<ModuleIcon> icon;

    friend bool operator==(const ControlEntry&, const ControlEntry&) = default;
};

// What a control reports: a text or key (text, choice, music, language), a state (switch),
// the whole selection (multiple choice), nothing (button).
using ControlValue = std::variant<std::monostate, QString, bool, QStringList>;

// Builds the changed module from the module as it is now; null when the value does not fit.
using ModuleWrite = std::function<ModulePtr(const DialplanModule& current, const ControlValue& value)>;

// One control of a module form. `id` names the field it edits ("maxTime", in a list
// "allChoices[2].label"); a row's controls sit in `children`.
struct ModuleControl
{
    ControlKind kind = ControlKind::Text;
    QString id;
    // Translation key of the label, or ready text when `translateLabel` is false.
    QString label;
    bool translateLabel = true;

    // Text, choice, music and language: the shown text or selected key.
    QString value;
    // A choice whose value is none of its entries shows this text.
    std::optional<FormText> ownText;
    // Switch: its state.
    bool checked = false;
    // Multiple choice: the selected keys, in the entries' order.
    QStringList selected;
    QList<ControlEntry> entries;

    bool visible = true;
    bool enabled = true;
    // Choice: a search box filters the entries by their text.
    bool search = false;
    // Text: lines shown (at least and at most), longest input (0: no limit), masked.
    int lines = 1;
    int maxLength = 0;
    bool secret = false;

    QList<ModuleControl> children;
    ModuleWrite write;

    // Text: an empty text is refused ("validators.mandatory_field"), then each of `validators`
    // may refuse it; the field shows the first refusal's message and the text is not stored.
    bool mandatory = false;
    QList<Validator> validators;
    // Calendar: the first and last day offered; `selected` holds the dates it shows
    // ("d/m/yyyy"), and a click reports the clicked date's text.
    QDate firstDate;
    QDate lastDate;
    // How the control is drawn beyond its kind.
    ControlLook look;
    // Button: the dialog it opens and what the answer writes; `write` is then empty and the
    // press goes through ModuleFormActionRunner.
    std::shared_ptr<const ModuleFormAction> action;

    // The entry of `key`, or null.
    const ControlEntry* entry(const QString& key) const
    {
        for (const auto& e : entries)
            if (e.key == key)
                return &e;
        return nullptr;
    }
};

} // namespace halix
