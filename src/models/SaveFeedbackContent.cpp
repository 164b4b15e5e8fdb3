/*
 * Builds the save dialog's texts from the server's feedback. The status line comes first, then one
 * line for each alert, made by alertMessage, and last the copy text assembled from those finished
 * lines. Translation is passed in as a function, so the same code runs with another lookup; the
 * shorter overload supplies getTranslation.
 */
#include "models/SaveFeedbackContent.h"

#include "i18n/Translation.h"
#include "i18n/TranslationForms.h"

namespace halix {

namespace {

Message alertMessage(const SaveFeedbackAlert& alert, const Translate& translate)
{
    QStringList params = alert.params.value_or(QList<QString>{});
    // The size test guards params[1], the module name. With "Call Group" the key becomes
    // "save_feedback.module.CallGroup"; if that has no translation, the name stays as received,
    // spaces included. `params` is a copy, so the alert itself is unchanged.
    if (params.size() >= 2 && alert.message.startsWith(QLatin1String("Dialplan_$1_component"))) {
        QString module = params[1];
        module.remove(QLatin1Char(' '));
        const QString moduleText = translate(QStringLiteral("save_feedback.module.") + module);
        if (!isMissingTranslation(moduleText))
            params[1] = moduleText;
    }
    QString text = translate(QStringLiteral("save_feedback.") + alert.message);
    // A key the tables do not know still tells the administrator what was refused.
    if (isMissingTranslation(text))
        text = alert.message;
    return Message::filled(text, params).prefixed(QStringLiteral("- "));
}

} // namespace

SaveFeedbackContent saveFeedbackContent(const SaveFeedback& feedback, bool applied, const Translate& translate)
{
    SaveFeedbackContent content;
    content.titleKey = applied ? QStringLiteral("shared.save_and_apply") : QStringLiteral("shared.save");
    content.icon = applied ? QStringLiteral("cloud_check") : QStringLiteral("floppy_disk");

    // The status follows the result alone: 200 with warnings reads as success here, although
    // isSuccess() is then false. Other results add their number, as in " (500)".
    const bool success = feedback.result == 200;
    const QString status = translate(success ? QStringLiteral("shared.success") : QStringLiteral("shared.failure"));
    content.statusLine = translate(QStringLiteral("shared.status")) + QStringLiteral(" : ") + status;
    if (!success)
        content.statusLine += QStringLiteral(" (%1)").arg(feedback.result);

    // Also guards the loops below, which dereference feedback.alert.
    content.hasAlerts = feedback.alert && !feedback.alert->isEmpty();
    content.copyText = content.statusLine + QLatin1Char('\n');
    if (content.hasAlerts) {
        for (const auto& alert : feedback.alert->errors)
            content.lines.append({SaveFeedbackContent::Kind::error, alertMessage(alert, translate), alert.message});
        for (const auto& alert : feedback.alert->warnings)
            content.lines.append({SaveFeedbackContent::Kind::warning, alertMessage(alert, translate), alert.message});
        for (const auto& line : content.lines)
            content.copyText += line.text() + QLatin1Char('\n');
    }
    return content;
}

SaveFeedbackContent saveFeedbackContent(const SaveFeedback& feedback, bool applied)
{
    return saveFeedbackContent(feedback, applied, [](const QString& key) { return getTranslation(key); });
}

} // namespace halix
