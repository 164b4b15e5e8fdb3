#pragma once

#include "i18n/Message.h"
#include "models/SaveFeedback.h"

#include <QStringList>

#include <functional>

namespace halix {

// What the save-feedback dialog shows, computed from the feedback alone.
struct SaveFeedbackContent
{
    enum class Kind { error, warning };
    struct Line
    {
        Kind kind;
        Message message;    // "- " + the translated message, its values the records it names
        QString messageKey; // the alert's own key, copied when the line is clicked
        QString text() const { return message.text(); }
        bool operator==(const Line&) const = default;
    };

    QString titleKey; // "shared.save_and_apply" or "shared.save"
    QString icon;     // "cloud_check" or "floppy_disk"
    QString statusLine;
    bool hasAlerts = false; // false: the list shows "shared.no_data"
    QList<Line> lines;      // errors first, then warnings
    QString copyText;
};

// The text of a translation key; a line fills its records in itself.
using Translate = std::function<QString(const QString& key)>;

// The dialog's content for a feedback; `applied` when it answers a save-and-apply.
SaveFeedbackContent saveFeedbackContent(const SaveFeedback& feedback, bool applied, const Translate& translate);
SaveFeedbackContent saveFeedbackContent(const SaveFeedback& feedback, bool applied);

} // namespace halix
