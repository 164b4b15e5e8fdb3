// The forms a reader turns back into a secret at a glance or in a step or two: each reveals the
// secret, short or long, ASCII or not, whatever stands before it, while texts that only look
// encoded (a picture, a digest, an address, markup, an identifier, ordinary answers) do not.
#include "support/SecretForms.h"
#include "utils/SecretMask.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace halix::test {
namespace {

const QString kToken = QStringLiteral("2497fb0be64a464ef94d1850bb2a1de96fa1ec2bce98267c");

const QString kSecrets[] = {QStringLiteral("Zq9"), QStringLiteral("Zq9&w"), QStringLiteral("pässwörd"),
                            QStringLiteral("W7k%pQ2x!"), kToken};

// ---- forms, written as a writer of each would --------------------------------------------------

QString rot13(const QString& secret)
{
    QString out;
    for (const QChar c : secret) {
        const char16_t u = c.unicode();
        if (u >= u'a' && u <= u'z')
            out += QChar(char16_t(u'a' + (u - u'a' + 13) % 26));
        else if (u >= u'A' && u <= u'Z')
            out += QChar(char16_t(u'A' + (u - u'A' + 13) % 26));
        else
            out += c;
    }
    return out;
}

// Base64 of `bytes` inside a longer encoding, `before` bytes in.
QString base64(const QByteArray& bytes, int before)
{
    return QString::fromLatin1((QByteArray("\x01\x02").left(before) + bytes + QByteArray("\xfb\xff")).toBase64());
}

QString hex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

QString decimalBytes(const QString& secret)
{
    QStringList numbers;
    for (const char byte : secret.toUtf8())
        numbers.append(QString::number(uchar(byte)));
    return QLatin1Char('[') + numbers.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// Adobe's Ascii85 of the UTF-8, between <~ and ~>.
QString ascii85(const QString& secret)
{
    const QByteArray bytes = secret.toUtf8();
    QString out = QStringLiteral("<~");
    for (qsizetype at = 0; at < bytes.size(); at += 4) {
        const qsizetype count = std::min<qsizetype>(4, bytes.size() - at);
        quint32 value = 0;
        for (qsizetype i = 0; i < 4; ++i)
            value = value * 256 + (i < count ? uchar(bytes.at(at + i)) : 0);
        QString group(5, QLatin1Char(' '));
        for (int i = 4; i >= 0; --i, value /= 85)
            group[i] = QLatin1Char(char('!' + value % 85));
        out += group.left(count + 1);
    }
    return out + QStringLiteral("~>");
}

QString everyCodePoint(const QString& secret, const std::function<QString(uint)>& write)
{
    QString out;
    for (const uint code : secret.toUcs4())
        out += write(code);
    return out;
}

QString hexOf(uint value, int digits, bool upper)
{
    const QString text = QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0'));
    return upper ? text.toUpper() : text;
}

// Base64 of the secret alone, a space after every fourth character.
QString base64Spaced(const QString& secret)
{
    const QString text = QString::fromLatin1(secret.toUtf8().toBase64());
    QStringList quads;
    for (qsizetype at = 0; at < text.size(); at += 4)
        quads.append(text.mid(at, 4));
    return quads.join(QLatin1Char(' '));
}

// One more level of JSON quoting.
QString quoted(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

// As a JSON writer that keeps to ASCII writes it, quoted `levels` times in all.
QString jsonQuoted(const QString& secret, int levels)
{
    QString text = everyCodePoint(secret, [](uint code) {
        return code < 0x80 ? QString(QChar(char16_t(code))) : QStringLiteral("\\u") + hexOf(code, 4, false);
    });
    for (int level = 1; level < levels; ++level)
        text = quoted(text);
    return text;
}

struct Form
{
    const char* name;
    std::function<QString(const QString&)> write;
};

std::ostream& operator<<(std::ostream& os, const Form& f)
{
    return os << f.name;
}

const Form kForms[] = {
    // cut by a line break
    {"cut_by_a_line_feed", [](const QString& s) { return cutInTwo(s, QStringLiteral("\n")); }},
    {"cut_by_crlf_and_blanks", [](const QString& s) { return cutInTwo(s, QStringLiteral("  \r\n\t")); }},
    {"cut_by_an_escaped_line_feed", [](const QString& s) { return cutInTwo(s, QStringLiteral("\\n")); }},
    // read at a glance
    {"letters_spaced", [](const QString& s) { return apart(s, QStringLiteral(" ")); }},
    {"letters_apart_by_dashes", [](const QString& s) { return apart(s, QStringLiteral(" - ")); }},
    {"zero_width_spaces", [](const QString& s) { return apart(s, QStringLiteral("\u200b")); }},
    {"soft_hyphens", [](const QString& s) { return apart(s, QStringLiteral("\u00ad")); }},
    {"zero_width_joiners", [](const QString& s) { return apart(s, QStringLiteral("\u200d")); }},
    {"fullwidth", fullwidth},
    // read after one step
    {"reversed", reversed},
    {"rot13", rot13},
    {"base64_of_utf16le", [](const QString& s) { return base64(utf16(s, false), 0); }},
    {"base64_of_utf16le_one_byte_in", [](const QString& s) { return base64(utf16(s, false), 1); }},
    {"base64_of_utf16be_two_bytes_in", [](const QString& s) { return base64(utf16(s, true), 2); }},
    {"hex_of_utf16le", [](const QString& s) { return hex(utf16(s, false)); }},
    {"hex_of_utf16be", [](const QString& s) { return hex(utf16(s, true)); }},
    {"decimal_byte_list", decimalBytes},
    {"ascii85", ascii85},
    {"utf8_read_as_latin1", [](const QString& s) { return QString::fromLatin1(s.toUtf8()); }},
    {"base64_spaced_every_four", base64Spaced},
    {"js_code_point_escapes",
     [](const QString& s) {
         return everyCodePoint(s,
                               [](uint c) { return QStringLiteral("\\u{") + hexOf(c, 1, false) + QLatin1Char('}'); });
     }},
    {"percent_u",
     [](const QString& s) {
         return everyCodePoint(s, [](uint c) { return QStringLiteral("%u") + hexOf(c, 4, true); });
     }},
    {"unicode_notation",
     [](const QString& s) {
         return everyCodePoint(s, [](uint c) { return QStringLiteral("U+") + hexOf(c, 4, true) + QLatin1Char(' '); });
     }},
    {"css_escapes",
     [](const QString& s) {
         return everyCodePoint(s, [](uint c) { return QLatin1Char('\\') + hexOf(c, 1, false) + QLatin1Char(' '); });
     }},
    {"split_across_two_json_fields", [](const QString& s) { return cutInTwo(s, QStringLiteral(R"(", "rest": ")")); }},
    {"json_quoted_four_levels", [](const QString& s) { return jsonQuoted(s, 4); }},
    // chains of two steps
    {"base64_of_percent", [](const QString& s) { return base64(percentEncoded(s).toLatin1(), 1); }},
    {"html_of_base64", [](const QString& s) { return htmlReferences(base64(s.toUtf8(), 0)); }},
    {"percent_of_base64", [](const QString& s) { return percentEncoded(base64(s.toUtf8(), 2)); }},
    {"hex_of_base64", [](const QString& s) { return hex(base64(s.toUtf8(), 1).toLatin1()); }},
    {"base64_of_html", [](const QString& s) { return base64(htmlReferences(s).toLatin1(), 2); }},
    {"markup_escaped_html", [](const QString& s) { return htmlReferences(s).replace('&', QStringLiteral("&amp;")); }},
    // a chain of two after three decodings
    {"html_of_percent_of_base64_of_percent_of_hex",
     [](const QString& s) {
         return htmlReferences(percentEncoded(base64(percentEncoded(hex(s.toUtf8())).toLatin1(), 1)));
     }},
};

// An answer that repeats the form of a secret in its message.
QString answer(const QString& form)
{
    return QStringLiteral(R"({"message": "bad password for admin: )") + form + QStringLiteral(R"(", "code": 401})");
}

class SecretForm : public testing::TestWithParam<Form>
{
};

TEST_P(SecretForm, RevealsTheSecret)
{
    const Form& form = GetParam();
    for (const QString& secret : kSecrets) {
        const QString written = form.write(secret);
        const QString text = answer(written);
        SCOPED_TRACE(secret.toStdString() + " in " + text.toStdString());
        const SecretMask mask(QStringList{QStringLiteral("unrelated-secret-0"), secret});
        EXPECT_TRUE(mask.reveals(text));
        // What a console line shows of the answer: withheld, or the secret masked where it stands.
        const QString shown = mask.body(text.toUtf8());
        EXPECT_FALSE(shown.contains(written)) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("withheld")) || shown.contains(SecretMask::kMask))
            << shown.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SecretForm, testing::ValuesIn(kForms),
                         [](const testing::TestParamInfo<Form>& info) { return std::string(info.param.name); });

// Texts that only look like a form of a secret: shown, for each of the secrets.
TEST(SecretForms, TextsWithoutASecretAreShown)
{
    const QString texts[] = {
        QStringLiteral(
            "logo iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg=="),
        QStringLiteral("sha256 9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08"),
        QStringLiteral("see https://example.com/search?q=caf%C3%A9%20cr%C3%A8me&lang=fr"),
        QStringLiteral("caf&eacute; &amp; cr&egrave;me &lt;b&gt; &#8364;"),
        QStringLiteral("request 123e4567-e89b-12d3-a456-426614174000"),
        answer(QStringLiteral("the line 0140000001 is busy,\n retry in 5 minutes")),
        QStringLiteral(R"([{"id": 90, "to": "0140000001", "mos": 4.3}, {"id": 113, "to": "0140000002", "mos": 2.1}])"),
        QStringLiteral(
            "Réponse du serveur : la file « Accueil » n\u2019existe plus.\r\nVérifiez le plan d\u2019appel."),
        QStringLiteral("ＡＢＣ full width, zero\u200bwidth and soft\u00adhyphen text"),
        QStringLiteral("U+0041 U+0042, \\u{41}, %u0041, \\41 , [65, 66, 67]"),
    };
    for (const QString& text : texts) {
        for (const QString& secret : kSecrets) {
            SCOPED_TRACE(secret.toStdString() + " in " + text.toStdString());
            const SecretMask mask(QStringList{secret});
            EXPECT_FALSE(mask.reveals(text));
            EXPECT_FALSE(mask.body(text.toUtf8()).contains(QStringLiteral("withheld")));
        }
    }
}

// A text too costly to read whole is withheld, as a secret found would; so is a chain of three
// encodings of a secret after it, and a secret quoted four levels deep.
TEST(SecretForms, TextPastTheDecodingBudgetIsWithheld)
{
    const QString prefix = decodingHeavyText();
    const QString password = QStringLiteral("pässwörd");
    const SecretMask mask(QStringList{password});
    for (const QString& text : {prefix, prefix + htmlReferences(base64(percentEncoded(password).toLatin1(), 0)),
                                prefix + jsonQuoted(password, 4)}) {
        SCOPED_TRACE(text.right(120).toStdString());
        EXPECT_TRUE(mask.reveals(text));
        EXPECT_TRUE(mask.body(text.toUtf8()).contains(QStringLiteral("withheld")));
    }
    // Ordinary text of the same length is read whole and shown.
    const QString ordinary =
        QStringLiteral("The queue Accueil rings 3 phones for 20 s, then the voicemail. ").repeated(70);
    EXPECT_FALSE(mask.reveals(ordinary));
}

} // namespace
} // namespace halix::test
