/*
 * Writes a form configuration as indented lines of text. After a header, each page gets a line and
 * its controls follow below it; a control writes its own line, then its entries, then its children
 * by recursion, two spaces deeper. The helpers append to one shared string, so the order of the
 * calls is the order of the words on a line. Values and resolved texts are quoted and escaped,
 * while translation keys and flag words stand bare, which keeps the two apart.
 */
#include "utils/dialplan/ModuleFormPrinter.h"

#include "models/dialplan/form/FormDate.h"
#include "models/dialplan/form/ModuleFormAction.h"
#include "utils/dialplan/ModuleFormText.h"

#include <QStringList>

namespace halix {

namespace {
// Backslashes are doubled first; done later, that step would also double the ones added for quotes
// and newlines. For example a"b becomes "a\"b", and a line break becomes the two characters \n, so
// the text stays on its line.
QString quoted(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    out.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

// Writes only what is set, each word with a leading space, so a look with nothing set adds nothing
// to the line.
void printLook(QString& out, const ControlLook& look)
{
    if (look.icon)
        out += QStringLiteral(" icon ") + iconName(*look.icon);
    if (look.tone == ControlLook::Tone::Danger)
        out += QStringLiteral(" danger");
    if (look.tone == ControlLook::Tone::Success)
        out += QStringLiteral(" success");
    if (look.centered)
        out += QStringLiteral(" centred");
    if (look.vertical)
        out += QStringLiteral(" vertical");
    if (look.wraps)
        out += QStringLiteral(" wraps");
    if (look.framed)
        out += QStringLiteral(" framed");
    if (look.height > 0)
        out += QStringLiteral(" height %1").arg(look.height);
    if (look.narrow)
        out += QStringLiteral(" narrow");
}

// The dialog's texts are resolved to the language in effect, but the success and failure keys are
// printed as keys.
void printAction(QString& out, const ModuleFormAction& action)
{
    switch (action.dialog) {
    case ModuleFormAction::Dialog::None:
        break;
    case ModuleFormAction::Dialog::Confirm:
        out += QStringLiteral(" confirms ") + quoted(ModuleFormText::resolve(action.confirmation.title)) +
               QLatin1Char(' ') + quoted(ModuleFormText::resolve(action.confirmation.message));
        if (action.confirmation.danger)
            out += QStringLiteral(" in danger");
        break;
    case ModuleFormAction::Dialog::Time:
        // The hour is not padded and the minute is padded to two digits, so five past nine prints
        // as 9:05.
        out += QStringLiteral(" picks time ") +
               QStringLiteral("%1:%2").arg(action.time.hour()).arg(action.time.minute(), 2, 10, QLatin1Char('0'));
        break;
    case ModuleFormAction::Dialog::File:
        out += QStringLiteral(" opens file ") + quoted(ModuleFormText::resolve(action.fileTitle)) + QLatin1Char(' ') +
               action.extensions.join(QLatin1Char(','));
        break;
    }
    if (!action.successKey.isEmpty())
        out += QStringLiteral(" then ") + action.successKey;
    if (!action.failureKey.isEmpty())
        out += QStringLiteral(" else ") + action.failureKey;
}

void printControl(QString& out, const ModuleControl& control, const QString& indent)
{
    out += indent + control.id + QLatin1Char(' ') + ModuleFormPrinter::kindName(control.kind);
    // A Row or RowList without a label leaves this part out. Other kinds print it even when empty,
    // so an empty label that is not translated shows as "".
    if ((control.kind != ControlKind::Row && control.kind != ControlKind::RowList) || !control.label.isEmpty())
        out += QLatin1Char(' ') + (control.translateLabel ? control.label : quoted(control.label));
    switch (control.kind) {
    case ControlKind::Text:
        // The placeholder is printed whether or not a value is set, so the text does not give away
        // even an empty secret.
        out += QStringLiteral(" = ") + (control.secret ? QStringLiteral("(secret)") : quoted(control.value));
        break;
    case ControlKind::Choice:
    case ControlKind::Music:
    case ControlKind::Language:
        out += QStringLiteral(" = ") + quoted(control.value);
        // The stored value always comes first; the control's own text, when it has one, follows in
        // the language in effect.
        if (control.ownText)
            out += QStringLiteral(" shown ") + quoted(ModuleFormText::resolve(*control.ownText));
        break;
    case ControlKind::Switch:
        out += control.checked ? QStringLiteral(" = on") : QStringLiteral(" = off");
        break;
    case ControlKind::MultipleChoice: {
        QStringList keys;
        for (const auto& key : control.selected)
            keys.append(quoted(key));
        out += QStringLiteral(" = [") + keys.join(QStringLiteral(", ")) + QLatin1Char(']');
        break;
    }
    case ControlKind::Calendar: {
        QStringList dates;
        for (const auto& date : control.selected)
            dates.append(quoted(date));
        out += QStringLiteral(" = [") + dates.join(QStringLiteral(", ")) + QStringLiteral("] from ") +
               FormDate::text(control.firstDate) + QStringLiteral(" to ") + FormDate::text(control.lastDate);
        break;
    }
    // The remaining kinds have no value part; what they hold shows through the entries and
    // children written further down.
    default:
        break;
    }
    if (control.mandatory)
        out += QStringLiteral(" mandatory");
    if (!control.validators.isEmpty())
        out += QStringLiteral(" validators %1").arg(control.validators.size());
    printLook(out, control.look);
    if (control.action)
        printAction(out, *control.action);
    if (!control.visible)
        out += QStringLiteral(" hidden");
    if (!control.enabled)
        out += QStringLiteral(" disabled");
    if (control.search)
        out += QStringLiteral(" search");
    if (control.secret)
        out += QStringLiteral(" secret");
    if (control.lines != 1)
        out += QStringLiteral(" lines %1").arg(control.lines);
    if (control.maxLength > 0)
        out += QStringLiteral(" max %1").arg(control.maxLength);
    out += QLatin1Char('\n');
    for (const auto& entry : control.entries)
        out += indent + QStringLiteral("  ") + quoted(entry.key) + QLatin1Char(' ') +
               quoted(ModuleFormText::resolve(entry.text)) + QLatin1Char('\n');
    // The children start at this control's indent plus two spaces, the same depth as its entries,
    // and each level of nesting adds two more.
    for (const auto& child : control.children)
        printControl(out, child, indent + QStringLiteral("  "));
}
} // namespace

// The switch has no default case, so a compiler that warns about unhandled enumerators can point
// out a new kind. Until it is named here, such a kind prints as "?".
QString ModuleFormPrinter::kindName(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Text:
        return QStringLiteral("text");
    case ControlKind::Choice:
        return QStringLiteral("choice");
    case ControlKind::Switch:
        return QStringLiteral("switch");
    case ControlKind::MultipleChoice:
        return QStringLiteral("multiple");
    case ControlKind::Music:
        return QStringLiteral("music");
    case ControlKind::Language:
        return QStringLiteral("language");
    case ControlKind::Button:
        return QStringLiteral("button");
    case ControlKind::Row:
        return QStringLiteral("row");
    case ControlKind::RowList:
        return QStringLiteral("rowlist");
    case ControlKind::Calendar:
        return QStringLiteral("calendar");
    case ControlKind::Table:
        return QStringLiteral("table");
    }
    return QStringLiteral("?");
}

QString ModuleFormPrinter::print(const ModuleConfig& config)
{
    // The first page is an index counted from 0 and printed as stored, without a check against the
    // number of pages: "pages 2, first 1" opens on the second page.
    QString out = QStringLiteral("pages %1, first %2\n").arg(config.pages.size()).arg(config.initialPage);
    for (qsizetype i = 0; i < config.pages.size(); ++i) {
        const auto& page = config.pages[i];
        // The title is filled in last, so a marker such as %1 inside it stays as it is; another
        // arg call after it could replace that marker.
        out += QStringLiteral("page %1 %2\n").arg(i).arg(page.translate ? page.title : quoted(page.title));
        for (const auto& control : page.controls)
            printControl(out, control, QStringLiteral("  "));
    }
    return out;
}

} // namespace halix
