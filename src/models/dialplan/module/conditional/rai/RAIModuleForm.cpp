/*
 * Builds the edit form of the key-press menu: a page of general settings and a page with one row
 * per entry plus an add button. The controls are filled from the module as it stands when the form
 * is built, while each callback receives the module to change as `m`, which may have moved on
 * since. The callbacks that touch the entry list therefore check index, key or size again on `m`
 * and return false instead of writing when the check fails.
 */
#include "models/dialplan/module/conditional/rai/RAIModule.h"

#include "models/dialplan/form/ModuleFormRows.h"
#include "models/dialplan/module/conditional/ChoiceKeys.h"

namespace halix {

namespace {
using F = ModuleFormFields;
using R = ModuleFormRows;

// Goes into the id of the list box, of each row and of each control in a row, so the ids stay in
// step with one another.
const QString kRAIList = QStringLiteral("allChoices");

// Row `i`: the key box (keys of the other entries are not offered), the comment, delete.
ModuleControl choiceRow(const RAIModule& module, qsizetype i)
{
    // The delete callback captures this by value and so owns a copy of the entry; it does not rely
    // on the reference staying valid.
    const RAIChoice& shown = module.allChoices[i];
    QList<ControlEntry> keys;
    // The row's own key is skipped in the comparison and stays on offer. With entries keyed 1, 2
    // and 3, the first row offers 0, 1 and 4 to 9.
    for (int k = 0; k <= 9; ++k) {
        const QString key = QString::number(k);
        bool heldByOther = false;
        for (qsizetype j = 0; j < module.allChoices.size(); ++j)
            heldByOther = heldByOther || (j != i && module.allChoices[j].key == key);
        if (!heldByOther)
            keys.append({key, FormText::plain(key)});
    }
    auto keyBox = F::choice(R::rowId(kRAIList, i, QStringLiteral("key")), QStringLiteral("#"), keys, shown.key, false,
                            writeIf<RAIModule, QString>([i](RAIModule& m, const QString& key) {
                                // The list can be shorter by now than when the row was built.
                                if (i >= m.allChoices.size())
                                    return false;
                                // The offered keys were worked out from the module as drawn, so
                                // uniqueness is tested again on `m`. Two entries with one key
                                // would give two outputs that cannot be told apart by key.
                                // Choosing the entry's present key again passes, because j == i is
                                // skipped.
                                for (qsizetype j = 0; j < m.allChoices.size(); ++j)
                                    if (j != i && m.allChoices[j].key == key)
                                        return false;
                                m.allChoices[i].key = key;
                                return true;
                            }));
    keyBox.translateLabel = false;
    keyBox.look.narrow = true;
    auto comment = F::textField(R::rowId(kRAIList, i, QStringLiteral("label")), QStringLiteral("shared.comment"),
                                shown.label, writeIf<RAIModule, QString>([i](RAIModule& m, const QString& text) {
                                    // Only the position is checked here: the text goes to
                                    // whichever entry stands at `i` now.
                                    if (i >= m.allChoices.size())
                                        return false;
                                    m.allChoices[i].label = text;
                                    return true;
                                }));
    // Deleted at once, without confirmation.
    auto remove = R::button(R::rowId(kRAIList, i, QStringLiteral("delete")), QString(), SVGIcon::delete_,
                            writeIf<RAIModule, std::monostate>([i, shown](RAIModule& m, std::monostate) {
                                // An index alone is not enough to delete by: in a list A, B, C,
                                // removing A makes index 1 mean C instead of B. The entry as drawn
                                // is therefore passed along with the index.
                                if (!R::holds(m.allChoices, i, shown))
                                    return false;
                                m.allChoices.removeAt(i);
                                return true;
                            }));
    return F::row(R::rowId(kRAIList, i), {keyBox, comment, remove});
}
} // namespace

ModuleConfig RAIModule::getConfig(const ModuleFormContext& context) const
{
    DurationSpec spec;
    spec.min = 0;
    spec.max = 120;
    spec.step = 5;
    spec.withUnlimited = true;
    spec.search = true;
    // A stored 1 shows as 5.
    auto duration =
        F::durationChoice(QStringLiteral("timeout"), QStringLiteral("shared.max_duration"), timeout == 1 ? 5 : timeout,
                          spec, writeAs<RAIModule, QString>([](RAIModule& m, const QString& v) {
                              m.timeout = F::seconds(v);
                              // Without a time limit the time-out output is gone, so its target is
                              // cleared too. The test must follow the assignment, as it looks at
                              // the new value.
                              if (m.timeout == 0)
                                  m.onTimeout = QString();
                          }));
    QList<ModuleControl> general{
        F::labelField(*this),
        F::musicChoice(QStringLiteral("message"), QStringLiteral("dialplans.modules.rai.announcement"), message,
                       context, writeAs<RAIModule, QString>([](RAIModule& m, const QString& v) { m.message = v; })),
        duration,
        F::noteField(*this, 1),
    };

    QList<ModuleControl> rows;
    for (qsizetype i = 0; i < allChoices.size(); ++i)
        rows.append(choiceRow(*this, i));
    // Copied into a local so that the add callback holds the number itself and not a reference to
    // the context.
    const qint64 limit = context.options.rai;
    auto add = R::button(QStringLiteral("add"), QStringLiteral("shared.add"), SVGIcon::add,
                         writeIf<RAIModule, std::monostate>([limit](RAIModule& m, std::monostate) {
                             // Repeats the test behind `add.enabled` on the current list, since
                             // entries may have been added after the button was drawn.
                             if (m.allChoices.size() >= limit)
                                 return false;
                             // The key is searched on `m`, so entries added since the form was
                             // built count as taken. The new entry starts without comment and
                             // without target.
                             m.allChoices.append({QString(), m.findAvailableChoiceKey(), QString()});
                             return true;
                         }));
    add.enabled = allChoices.size() < limit;

    return {{{QStringLiteral("shared.general"), true, general},
             {QStringLiteral("shared.numbers"), true, {R::listBox(kRAIList, rows), add}}},
            1};
}

} // namespace halix
