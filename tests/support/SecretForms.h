#pragma once

#include <QByteArray>
#include <QString>
#include <QStringEncoder>
#include <QStringList>

#include <algorithm>

// Forms of a secret a reader sees through at a glance, written as a careless or hostile writer
// would, for the tests of what the console shows.
namespace halix::test {

// Each character of the secret, `between` them.
inline QString apart(const QString& secret, const QString& between)
{
    QStringList characters;
    for (const uint code : secret.toUcs4())
        characters.append(QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1));
    return characters.join(between);
}

// Whether `text` holds `chars` characters of `secret` in a row, in any case: enough of a long
// secret for a reader to find it, so that the console masks them where they stand.
inline bool holdsAPieceOf(const QString& text, const QString& secret, qsizetype chars = 16)
{
    for (qsizetype at = 0; at + chars <= secret.size(); ++at)
        if (text.contains(secret.mid(at, chars), Qt::CaseInsensitive))
            return true;
    return false;
}

// The secret cut in two halves, `between` them.
inline QString cutInTwo(const QString& secret, const QString& between)
{
    const qsizetype half = secret.size() / 2;
    return secret.left(half) + between + secret.mid(half);
}

// ASCII in the fullwidth forms of East Asian text.
inline QString fullwidth(const QString& secret)
{
    QString out;
    for (const QChar c : secret)
        out += c.unicode() > 0x20 && c.unicode() < 0x7f ? QChar(char16_t(c.unicode() + 0xfee0)) : c;
    return out;
}

inline QString reversed(const QString& secret)
{
    QList<uint> codes = secret.toUcs4();
    std::reverse(codes.begin(), codes.end());
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(codes.constData()), codes.size());
}

// Written by Qt's own encoder, so the forms the console builds are checked against another hand.
inline QByteArray utf16(const QString& secret, bool bigEndian)
{
    QStringEncoder encode(bigEndian ? QStringEncoder::Utf16BE : QStringEncoder::Utf16LE);
    return encode(secret);
}

// Units that each decode in several forms (Base64, percent, quoted-printable, \x, HTML, JSON):
// a few thousand characters of them take more decoding than a text of their size is given.
inline QString decodingHeavyText()
{
    return (QString(1000, QLatin1Char('V')) + QStringLiteral("%41=41\\x41&amp;\\n+")).repeated(5);
}

// Each UTF-8 byte as %XX.
inline QString percentEncoded(const QString& secret, bool upper = true)
{
    QString out;
    for (const char byte : secret.toUtf8())
        out += QStringLiteral("%%1").arg(uchar(byte), 2, 16, QLatin1Char('0'));
    return upper ? out.toUpper() : out;
}

// One HTML numeric character reference per code point.
inline QString htmlReferences(const QString& secret, const QString& pattern = QStringLiteral("&#%1;"), int base = 10,
                              bool upper = false)
{
    QString out;
    for (const char32_t code : secret.toUcs4()) {
        const QString digits = QString::number(code, base);
        out += pattern.arg(upper ? digits.toUpper() : digits);
    }
    return out;
}

} // namespace halix::test
