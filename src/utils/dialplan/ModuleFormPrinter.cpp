#include "utils/dialplan/ModuleFormPrinter.h"

#include "utils/dialplan/ModuleFormText.h"

namespace halix {

namespace {
QString quoted(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    out.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

void printControl(QString& out, const ModuleControl& control, const QString& indent)
{
    out += indent + control.id + QLatin1Char(' ') + ModuleFormPrinter::kindName(control.kind);
    if ((control.kind != ControlKind::Row && control.kind != ControlKind::RowList) || !control.label.isEmpty())
        out += QLatin1Char(' ') + (control.translateLabel ? control.label : quoted(control.label));
    switch (control.kind) {
    case ControlKind::Text:
        out += QStringLiteral(" = ") + (control.secret ? QStringLiteral("(secret)") : quoted(control.value));
        break;
    case ControlKind::Choice:
    case ControlKind::Music:
    case ControlKind::Language:
        out += QStringLiteral(" = ") + quoted(control.value);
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
    default:
        break;
    }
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
    for (const auto& child : control.children)
        printControl(out, child, indent + QStringLiteral("  "));
}
} // namespace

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
    case ControlKind::Table:
        return QStringLiteral("table");
    }
    return QStringLiteral("?");
}

QString ModuleFormPrinter::print(const ModuleConfig& config)
{
    QString out = QStringLiteral("pages %1, first %2\n").arg(config.pages.size()).arg(config.initialPage);
    for (qsizetype i = 0; i < config.pages.size(); ++i) {
        const auto& page = config.pages[i];
        out += QStringLiteral("page %1 %2\n").arg(i).arg(page.translate ? page.title : quoted(page.title));
        for (const auto& control : page.controls)
            printControl(out, control, QStringLiteral("  "));
    }
    return out;
}

} // namespace halix
