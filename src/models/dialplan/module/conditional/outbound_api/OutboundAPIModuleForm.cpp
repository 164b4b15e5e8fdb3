/*
 * Builds the form of the web call: its address, a list of named call variables, and a box with a
 * button that adds another variable. The box writes `selectedTypeKey`, and the add button turns
 * that choice into a new row. The form adds a variable only once, which `listed` checks both when
 * the button is drawn and when it is pressed. Row callbacks find their row by index in the module
 * they are handed.
 */
#include "models/dialplan/module/conditional/outbound_api/OutboundAPIModule.h"

#include "models/dialplan/form/ModuleFormRows.h"

namespace halix {

namespace {
using F = ModuleFormFields;
using R = ModuleFormRows;

const QString kOutboundAPIList = QStringLiteral("allVars");

// The variable the box shows and the add button appends.
QString chosen(const OutboundAPIModule& module)
{
    // Falls back to the first offered variable only when no choice is set; a set key is returned
    // as it is, even if the table does not have it.
    return module.selectedTypeKey.value_or(QString::fromLatin1(OutboundAPIModule::kApiVarTypes[0].key));
}

// Compares the variable only, not the name given to it, so renaming a row does not make its
// variable available again.
bool listed(const OutboundAPIModule& module, const QString& content)
{
    for (const auto& var : module.allVars)
        if (var.content == content)
            return true;
    return false;
}

// Row `i`: the name under the variable's own text, and the red delete.
ModuleControl varRow(const OutboundAPIModule& module, qsizetype i)
{
    const APIVar& shown = module.allVars[i];
    auto name = F::textField(R::rowId(kOutboundAPIList, i, QStringLiteral("varName")), shown.content, shown.varName,
                             writeIf<OutboundAPIModule, QString>([i](OutboundAPIModule& m, const QString& text) {
                                 // The list may have become shorter since the form was built; the
                                 // text is then dropped.
                                 if (i >= m.allVars.size())
                                     return false;
                                 // Replaces the row with a renamed copy, which keeps its variable.
                                 m.allVars[i] = m.allVars[i].withVarName(text);
                                 return true;
                             }));
    // The label is the variable itself, such as "${EXTEN}", and not a translation key.
    name.translateLabel = false;
    // The question names the variable, and `shown` goes along with the index to identify the row
    // to remove.
    auto remove = R::asking(
        R::rowId(kOutboundAPIList, i, QStringLiteral("delete")), QString(), SVGIcon::delete_,
        R::deletion(FormText::key(QStringLiteral("shared.confirm_delete_of"), QStringLiteral(" ") + shown.content),
                    R::removeRow(&OutboundAPIModule::allVars, i, shown), true));
    remove.look.tone = ControlLook::Tone::Danger;
    return F::row(R::rowId(kOutboundAPIList, i), {name, remove});
}
} // namespace

ModuleConfig OutboundAPIModule::getConfig(const ModuleFormContext&) const
{
    QList<ModuleControl> general{
        F::labelField(*this),
        F::textField(QStringLiteral("url"), QStringLiteral("shared.url"), url,
                     writeAs<OutboundAPIModule, QString>([](OutboundAPIModule& m, const QString& v) { m.url = v; })),
        F::noteField(*this, 3),
    };

    QList<ModuleControl> rows;
    for (qsizetype i = 0; i < allVars.size(); ++i)
        rows.append(varRow(*this, i));
    auto list = R::rowList(kOutboundAPIList, rows);
    list.look.framed = true;

    QList<ControlEntry> types;
    // The value is the variable and the label is built from its stem: "${EXTEN}" is shown through
    // "dialplans.modules.outbound_api.var.dialed_number".
    for (const auto& type : kApiVarTypes)
        types.append(
            {QString::fromLatin1(type.key), FormText::key(QStringLiteral("dialplans.modules.outbound_api.var.") +
                                                          QString::fromLatin1(type.labelName))});
    auto box = F::choice(
        QStringLiteral("selectedTypeKey"), QString(), types, chosen(*this), true,
        writeAs<OutboundAPIModule, QString>([](OutboundAPIModule& m, const QString& v) { m.selectedTypeKey = v; }));
    box.translateLabel = false;
    auto add = R::button(QStringLiteral("add"), QString(), SVGIcon::add,
                         writeIf<OutboundAPIModule, std::monostate>([](OutboundAPIModule& m, std::monostate) {
                             // Reads the choice from the module being written, so a selection made
                             // after the form was built counts.
                             const QString content = chosen(m);
                             // Checked again here because the button's enabled state below was
                             // worked out from the module as it was when the form was built.
                             if (listed(m, content))
                                 return false;
                             APIVar var;
                             var.content = content;
                             m.allVars.append(var);
                             return true;
                         }));
    add.look.tone = ControlLook::Tone::Success;
    // Greyed out while the chosen variable already has a row; choosing an unlisted one or deleting
    // that row makes it available in the next form built.
    add.enabled = !listed(*this, chosen(*this));

    return {{{QStringLiteral("shared.general"), true, general},
             {QStringLiteral("shared.configuration"), true, {list, F::row(QStringLiteral("variable"), {box, add})}}},
            1};
}

} // namespace halix
