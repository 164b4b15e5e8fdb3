/*
 * Builds the settings form of the advanced menu: the general fields, one row per entry, and
 * buttons that add an entry or import a CSV file. getConfig() reads the module to fill the
 * controls, while the write functions get the module to change as an argument when they run. Rows
 * are known by their position in allChoices, which can be out of date by then. The import leaves
 * the parsing to AdvancedRAICsv and passes its messages on through the outcome.
 */
#include "models/dialplan/module/conditional/advanced_rai/AdvancedRAIModule.h"

#include "i18n/Translation.h"
#include "models/dialplan/form/ModuleFormRows.h"
#include "models/dialplan/module/conditional/advanced_rai/AdvancedRAICsv.h"

#include <QFileInfo>

namespace halix {

namespace {
using F = ModuleFormFields;
using R = ModuleFormRows;

// Used for the row ids and for the list box, so that both name the same list.
const QString kAdvancedRAIList = QStringLiteral("allChoices");

// Row `i`: the key, the value, delete with confirmation.
ModuleControl choiceRow(const AdvancedRAIModule& module, qsizetype i)
{
    // Refers into the module being shown; the two text writers below capture only the position,
    // not this reference.
    const AdvancedRAIChoice& shown = module.allChoices[i];
    auto key = F::textField(R::rowId(kAdvancedRAIList, i, QStringLiteral("key")), QStringLiteral("#"), shown.key,
                            writeIf<AdvancedRAIModule, QString>([i](AdvancedRAIModule& m, const QString& text) {
                                // The list may have become shorter since the form was built: with
                                // three rows then and two now, row 2 answers false and writes
                                // nothing.
                                if (i >= m.allChoices.size())
                                    return false;
                                // Stored as typed: an empty key, or one that another row has, is
                                // not turned down here.
                                m.allChoices[i].key = text;
                                return true;
                            }));
    // The label "#" is shown as it is, not looked up as a translation key.
    key.translateLabel = false;
    key.look.narrow = true;
    auto value =
        F::textField(R::rowId(kAdvancedRAIList, i, QStringLiteral("value")), QStringLiteral("shared.value"),
                     shown.value, writeIf<AdvancedRAIModule, QString>([i](AdvancedRAIModule& m, const QString& text) {
                         if (i >= m.allChoices.size())
                             return false;
                         m.allChoices[i].value = text;
                         return true;
                     }));
    // The question names the entry by the key it had when the form was built.
    auto remove = R::asking(
        R::rowId(kAdvancedRAIList, i, QStringLiteral("delete")), QString(), SVGIcon::delete_,
        R::deletion(FormText::key(QStringLiteral("shared.confirm_delete_of"), QStringLiteral(" ") + shown.key),
                    R::removeRow(&AdvancedRAIModule::allChoices, i, shown)));
    return F::row(R::rowId(kAdvancedRAIList, i), {key, value, remove});
}

// Appends the entries of a CSV file; a refused file changes nothing and says why.
ModuleFormAction csvImport()
{
    ModuleFormAction action;
    action.dialog = ModuleFormAction::Dialog::File;
    action.fileTitle = FormText::key(QStringLiteral("file_picker.select_file"), QStringLiteral(" (.csv)"));
    action.extensions = {QStringLiteral("csv")};
    // The general message; a refused file puts the key of its own reason into the outcome.
    action.failureKey = QStringLiteral("notifications.error");
    action.write =
        answerIf<AdvancedRAIModule>([](AdvancedRAIModule& m, const ActionAnswer& answer, ActionOutcome& outcome) {
            const AdvancedRAICsvImport read = AdvancedRAICsv::read(answer.bytes);
            if (read.failure) {
                outcome.console.append(*read.failure);
                outcome.failureKey = read.failureKey;
                // Only the file's name goes into the message, without its folders.
                outcome.failureValues = {QFileInfo(answer.path).fileName()};
                return false;
            }
            // Short rows do not stop the import: of ten rows, two with a single cell and none with
            // "#", four lines go to the console and eight entries to the list.
            outcome.console.append(
                AdvancedRAICsv::unusableRowLines(read, getTranslation(QStringLiteral("file_picker.treatment_error"))));
            // Appended without comparing keys, so importing the same file twice gives its entries
            // twice.
            m.allChoices.append(read.entries);
            // Also the answer when no row gave an entry: only a refused file counts as a failure.
            return true;
        });
    return action;
}
} // namespace

ModuleConfig AdvancedRAIModule::getConfig(const ModuleFormContext& context) const
{
    // Offers 0 to 120 seconds in steps of 5; unlimited has to be among the choices because a
    // timeout of 0 means just that.
    DurationSpec spec;
    spec.min = 0;
    spec.max = 120;
    spec.step = 5;
    spec.withUnlimited = true;
    spec.search = false;
    // The picker hands back the key of the chosen entry as text, which F::seconds() turns into the
    // number to store.
    auto duration = F::durationChoice(
        QStringLiteral("timeout"), QStringLiteral("shared.max_duration"), timeout, spec,
        writeAs<AdvancedRAIModule, QString>([](AdvancedRAIModule& m, const QString& v) { m.timeout = F::seconds(v); }));
    auto variableField = F::textField(
        QStringLiteral("variable"), QStringLiteral("shared.variable"), variable,
        writeAs<AdvancedRAIModule, QString>([](AdvancedRAIModule& m, const QString& v) { m.variable = v; }));
    QList<ModuleControl> general{
        F::labelField(*this),
        F::musicChoice(
            QStringLiteral("message"), QStringLiteral("dialplans.modules.rai.announcement"), message, context,
            writeAs<AdvancedRAIModule, QString>([](AdvancedRAIModule& m, const QString& v) { m.message = v; })),
        F::row(QStringLiteral("durationAndVariable"), {duration, variableField}),
        F::noteField(*this, 1),
    };

    // Row ids are made from positions, so after a removal the rows behind it get new ids when the
    // form is built again.
    QList<ModuleControl> rows;
    for (qsizetype i = 0; i < allChoices.size(); ++i)
        rows.append(choiceRow(*this, i));
    auto add = R::button(QStringLiteral("add"), QStringLiteral("shared.add"), SVGIcon::add,
                         writeIf<AdvancedRAIModule, std::monostate>([](AdvancedRAIModule& m, std::monostate) {
                             // The key is worked out when the button is pressed, from the list as
                             // it is then, so two presses in a row give two different keys. The
                             // entry goes to the end even if its key fills a gap: after "0" and
                             // "2" comes "1".
                             m.allChoices.append({m.findAvailableChoiceKey(), QString()});
                             return true;
                         }));
    auto importButton = R::asking(QStringLiteral("import"), QStringLiteral("shared.csv_import"),
                                  SVGIcon::download_computer, csvImport());

    // Side by side where both labels fit the line, one under the other where they do not.
    auto buttons = F::row(QStringLiteral("buttons"), {add, importButton});
    buttons.look.wraps = true;

    return {{{QStringLiteral("shared.general"), true, general},
             {QStringLiteral("shared.configuration"), true, {R::listBox(kAdvancedRAIList, rows), buttons}}},
            1};
}

} // namespace halix
