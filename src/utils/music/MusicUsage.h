#pragma once

#include "i18n/Message.h"
#include "models/AccountConfig.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace halix {

class DialplanModule;

// One section of the usage list: its translation key and its rows, which name records.
struct MusicUsageSection
{
    QString key;
    QList<Message> rows;

    bool operator==(const MusicUsageSection&) const = default;
};

// Where a music is referred to by name in a configuration document.
struct MusicUsage
{
    // Sections in scan order (global settings, users, groups, conference rooms, dialplans),
    // each present only when it has a row.
    QList<MusicUsageSection> sections;

    bool isEmpty() const { return sections.isEmpty(); }
};

// The scan and the clearing of the references to a music. A reference is a field whose
// text equals the music's name exactly; a module field without a value is never one.
class MusicUsageUtils
{
public:
    // Every reference to `name`, with the translated row texts.
    static MusicUsage scan(const models::AccountConfig& document, const QString& name);

    // A copy of `document` in which every reference to `name` is cleared: record fields
    // become "", module fields lose their value. Sections without a reference are the same
    // values as in `document`; all other fields of a changed record or module are kept.
    // None when nothing refers to `name`.
    static std::optional<models::AccountConfig> clear(const models::AccountConfig& document, const QString& name);

    // The music fields of the module types, by JSON key, in scan order ("Moh", "File", ...);
    // empty for a type without one.
    static QStringList moduleMusicKeys(const DialplanModule& module);
};

} // namespace halix
