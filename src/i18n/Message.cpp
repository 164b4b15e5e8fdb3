/*
 * Builds a message as an ordered list of parts, each either plain words or a record's text, and
 * keeps the two apart until `text()` joins them.
 */
#include "i18n/Message.h"

#include "i18n/Translation.h"

namespace halix {

Message::Message(const QString& words)
{
    if (!words.isEmpty())
        parts.append({words, false});
}

Message Message::naming(const QString& words, const QString& record)
{
    Message message(words + QLatin1Char(' '));
    message.parts.append({record, true});
    return message;
}

Message Message::filled(const QString& text, const QStringList& records)
{
    Message message;
    qsizetype from = 0;
    // The scan stops one character early because a placeholder needs a digit after its '$'. Only
    // one digit is read, so "$12" gives the first record followed by "2". A rank of 0 or beyond
    // the records leaves the characters in place as words.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('$'))
            continue;
        const int rank = text.at(i + 1).digitValue();
        if (rank < 1 || rank > records.size())
            continue;
        // Placeholders that touch, as in "$1$2", add no empty words part between them.
        if (i > from)
            message.parts.append({text.mid(from, i - from), false});
        message.parts.append({records.at(rank - 1), true});
        from = i + 2;
        ++i;
    }
    if (from < text.size())
        message.parts.append({text.mid(from), false});
    return message;
}

Message Message::translated(const QString& key, const QStringList& records)
{
    return filled(getTranslation(key), records);
}

Message Message::prefixed(const QString& words) const
{
    Message message(words);
    message.parts.append(parts);
    return message;
}

QString Message::text() const
{
    QString whole;
    for (const Part& part : parts)
        whole += part.text;
    return whole;
}

} // namespace halix
