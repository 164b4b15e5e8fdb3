#pragma once

#include "models/AccountConfig.h"
#include "models/InternalCode.h"
#include "models/User.h"

#include <QList>
#include <QString>

namespace halix {

// One choice of a supervision key's action: the stored code, its text and its icon name.
struct BlfActionChoice
{
    QString key;
    QString text;
    QString icon;
    bool operator==(const BlfActionChoice&) const = default;
};

// The rules of the supervision keys: presets of a kind, the action choices and their labels.
// Function codes come from the document's function-key map ("firmVM", "personnalVM",
// "echoTest", "clock", "chanTrf"); a code missing from the map gives no choice.
class BlfKeyUtils
{
public:
    // "name firstname".
    static QString userText(const models::User& user);

    // A key of kind `kind` with its preset action and label (texts in the current language).
    static models::BlfKey withKind(models::BlfKeyTypeEnum kind, const QList<models::User>& users,
                                   const models::AccountConfig& document);

    // The choices of an Advanced key: company voicemail, each group's voicemail ("EGRP" +
    // groupName), the day/night codes, call pickup.
    static QList<BlfActionChoice> advancedChoices(const models::AccountConfig& document,
                                                  const QList<models::InternalCode>& dayNight);
    // The choices of an Internal_Code key: the internal codes that run a dialplan, then the
    // company and personal voicemail, the echo test and the clock.
    static QList<BlfActionChoice> internalCodeChoices(const models::AccountConfig& document);

    // The label stored with an Advanced or Internal_Code action `code`.
    static QString advancedLabel(const QString& code, const models::AccountConfig& document,
                                 const QList<models::InternalCode>& dayNight);
    static QString internalCodeLabel(const QString& code, const models::AccountConfig& document);

    // The code stored under a function key, or none.
    static std::optional<QString> functionCode(const models::AccountConfig& document, const QString& key);
};

} // namespace halix
