#pragma once

#include "models/SharedText.h"

#include <QByteArrayView>
#include <QString>

namespace halix::models {

// A date-time text of the server, kept exactly as it came. The usual form
// "YYYY-MM-DD HH:MM:SS" (or with "T" between date and time) is held as its fourteen digits in
// one number, with no text of its own; any other text is held as it is.
class DateTimeText
{
public:
    DateTimeText() = default;
    DateTimeText(const QString& text) // NOLINT(google-explicit-constructor): a text in, the same text out
    {
        if (!pack(text.size(), [&](qsizetype i) { return text.at(i).unicode(); }))
            m_text = text;
    }
    static DateTimeText fromUtf8(QByteArrayView utf8)
    {
        DateTimeText out;
        if (!out.pack(utf8.size(), [&](qsizetype i) { return char16_t(uchar(utf8.at(i))); }))
            out.m_text = QString::fromUtf8(utf8);
        return out;
    }

    QString text() const
    {
        if (!isPacked())
            return m_text;
        QString out(kSize, Qt::Uninitialized);
        QChar* c = out.data();
        qint64 digits = m_packed >> 1;
        for (qsizetype i = kSize - 1; i >= 0; --i) {
            if (const char16_t mark = markAt(i)) {
                c[i] = QChar(mark);
            } else {
                c[i] = QChar(char16_t(u'0' + digits % 10));
                digits /= 10;
            }
        }
        return out;
    }
    operator QString() const { return text(); } // NOLINT(google-explicit-constructor)

    qsizetype size() const { return isPacked() ? kSize : m_text.size(); }
    bool isEmpty() const { return size() == 0; }
    // The fourteen digits of the usual form as one number (YYYYMMDDHHMMSS), or -1 for another text.
    qint64 digits() const { return isPacked() ? m_packed >> 1 : -1; }
    // The usual form as one number below 2^48 (its digits, and 'T' or blank between date and
    // time), or -1 for another text.
    qint64 code() const { return isPacked() ? m_packed : -1; }

    // Negative, zero or positive as the text orders before, with or after `other`'s (character codes).
    int compare(const DateTimeText& other) const
    {
        if (isPacked() && other.isPacked()) {
            // Date digits first, then the mark between date and time (' ' before 'T'), then the time.
            const qint64 day = digits() / 1000000, otherDay = other.digits() / 1000000;
            if (day != otherDay)
                return day < otherDay ? -1 : 1;
            if ((m_packed & 1) != (other.m_packed & 1))
                return (m_packed & 1) ? 1 : -1;
            const qint64 time = digits() % 1000000, otherTime = other.digits() % 1000000;
            return time < otherTime ? -1 : time > otherTime ? 1 : 0;
        }
        const int c = QString::compare(text(), other.text());
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }

    bool operator==(const DateTimeText& other) const { return m_packed == other.m_packed && m_text == other.m_text; }

private:
    static constexpr qsizetype kSize = 19;

    // The fixed character at `i` of the usual form, with 'T' or blank at 10 (0: a digit there).
    char16_t markAt(qsizetype i) const
    {
        switch (i) {
        case 4:
        case 7:
            return u'-';
        case 10:
            return (m_packed & 1) ? u'T' : u' ';
        case 13:
        case 16:
            return u':';
        default:
            return 0;
        }
    }

    bool isPacked() const { return m_packed >= 0; }

    template <class At> bool pack(qsizetype size, At at)
    {
        if (size != kSize)
            return false;
        qint64 digits = 0;
        bool withT = false;
        for (qsizetype i = 0; i < kSize; ++i) {
            const char16_t c = at(i);
            switch (i) {
            case 4:
            case 7:
                if (c != u'-')
                    return false;
                continue;
            case 10:
                if (c != u' ' && c != u'T')
                    return false;
                withT = c == u'T';
                continue;
            case 13:
            case 16:
                if (c != u':')
                    return false;
                continue;
            default:
                if (c < u'0' || c > u'9')
                    return false;
                digits = digits * 10 + (c - u'0');
            }
        }
        m_packed = digits * 2 + (withT ? 1 : 0);
        return true;
    }

    qint64 m_packed = -1; // the digits times two, plus one for 'T'; -1: the text is in m_text
    SharedText m_text;
};

} // namespace halix::models
