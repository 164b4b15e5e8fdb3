#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace halix {

// A text shown to the user that names records: its own words, and the records' texts between
// them, in order. A view shows the words whole and each record's text bounded (the kit's
// MessageLabel); `text()` is the whole text, for a copy or a console line.
struct Message
{
    struct Part
    {
        QString text;
        bool record = false;
        bool operator==(const Part&) const = default;
    };

    QList<Part> parts;

    Message() = default;
    // Words alone.
    Message(const QString& words); // NOLINT(google-explicit-constructor)

    // `words`, a blank, then `record`.
    static Message naming(const QString& words, const QString& record);
    // `text` with each "$1", "$2"... replaced by the record of that rank in `records`.
    static Message filled(const QString& text, const QStringList& records);
    // The translation of `key` with its "$1", "$2"... given by `records`.
    static Message translated(const QString& key, const QStringList& records);

    // `words` before the message.
    Message prefixed(const QString& words) const;
    QString text() const;
    bool operator==(const Message&) const = default;
};

} // namespace halix
