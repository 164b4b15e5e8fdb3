#include "models/dialplan/module/conditional/outbound_api/OutboundAPIModule.h"

#include "models/dialplan/form/ModuleFormRows.h"

namespace halix {

namespace {
using M = OutboundAPIModule;
using F = ModuleFormFields;
using R = ModuleFormRows;

const QString kList = QStringLiteral("allVars");

// The variable the box shows and the add button appends.
QString chosen(const M& module)
{
    return module.selectedTypeKey.value_or(QString::fromLatin1(M::kApiVarTypes[0].key));
}

bool listed(const M& module, const QString& content)
{
    for (const auto& var : module.allVars)
        if (var.content == content)
            return true;
    return false;
}

// Row `i`: the name under the variable's own text, and the red delete.
ModuleControl varRow(const M& module, qsizetype i)
{
    const APIVar& shown = module.allVars[i];
    auto name = F::textField(R::rowId(kList, i, QStringLiteral("varName")), shown.content, shown.varName,
                             writeIf<M, QString>([i](M& m, const QString& text) {
                                 if (i >= m.allVars.size())
                                     return false;
                                 m.allVars[i] = m.allVars[i].withVarName(text);
                                 return true;
                             }));
    name.translateLabel = false;
    auto remove = R::asking(
        R::rowId(kList, i, QStringLiteral("delete")), QString(), SVGIcon::delete_,
        R::deletion(FormText::key(QStringLiteral("shared.confirm_delete_of"), QStringLiteral(" ") + shown.content),
                    R::removeRow(&M::allVars, i, shown), true));
    remove.look.tone = ControlLook::Tone::Danger;
    return F::row(R::rowId(kList, i), {name, remove});
}
} // namespace

ModuleConfig OutboundAPIModule::getConfig(const ModuleFormContext&) const
{
    QList<ModuleControl> general{
        F::labelField(*this),
        F::textField(QStringLiteral("url"), QStringLiteral("shared.url"), url,
                     writeAs<M, QString>([](M& m, const QString& v) { m.url = v; })),
        F::noteField(*this, 3),
    };

    QList<ModuleControl> rows;
    for (qsizetype i = 0; i < allVars.size(); ++i)
        rows.append(varRow(*this, i));
    auto list = R::rowList(kList, rows);
    list.look.framed = true;

    QList<ControlEntry> types;
    for (const auto& type : kApiVarTypes)
        types.append(
            {QString::fromLatin1(type.key), FormText::key(QStringLiteral("dialplans.modules.outbound_api.var.") +
                                                          QString::fromLatin1(type.labelName))});
    auto box = F::choice(QStringLiteral("selectedTypeKey"), QString(), types, chosen(*this), true,
                         writeAs<M, QString>([](M& m, const QString& v) { m.selectedTypeKey = v; }));
    box.translateLabel = false;
    auto add =
        R::button(QStringLiteral("add"), QString(), SVGIcon::add, writeIf<M, std::monostate>([](M& m, std::monostate) {
                      const QString content = chosen(m);
                      if (listed(m, content))
                          return false;
                      APIVar var;
                      var.content = content;
                      m.allVars.append(var);
                      return true;
                  }));
    add.look.tone = ControlLook::Tone::Success;
    add.enabled = !listed(*this, chosen(*this));

    return {{{QStringLiteral("shared.general"), true, general},
             {QStringLiteral("shared.configuration"), true, {list, F::row(QStringLiteral("variable"), {box, add})}}},
            1};
}

} // namespace halix
