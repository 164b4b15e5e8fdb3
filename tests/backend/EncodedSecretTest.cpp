// A secret repeated by a peer in a form a reader can turn back into it (escaped in JSON, some
// characters or all, in either case of hex digits; in Base64 of either alphabet, wrapped in lines
// or not, or Base32 at any alignment; percent-encoded, form-encoded, quoted-printable, in hex, as
// hex bytes apart, as \x or octal escapes, as HTML character references, numeric or named; with
// its accents decomposed; or in a chain of these, as Base64 of percent-encoding) is never
// printed: not in an answer body (JSON, JSON followed by text, text, the call log's answer) nor
// in an assistant event line. As it is, or escaped in a JSON body that is read as JSON, a secret
// long enough is masked where it stands; any other way the body or the line is withheld.
#include "BackendFixture.h"
#include "support/SecretForms.h"

#include "controllers/site/CallLogController.h"
#include "controllers/velmira/AIController.h"
#include "models/User.h"
#include "utils/ApiUtils.h"
#include "utils/Console.h"
#include "utils/SecretMask.h"
#include "utils/SessionSecrets.h"

#include <QRegularExpression>
#include <QUrl>

#include <string>
#include <tuple>
#include <type_traits>

namespace halix::test {
namespace {

struct Secret
{
    const char* name;
    QString value;
    bool bearer;           // sent as the bearer token, else as the password of the request
    bool document = false; // a secret of the document saved (a voicemail code)
};

enum class Form { raw, escaped, encoded };

struct Encoding
{
    const char* name;
    std::function<QString(const QString&)> encode;
    Form form;
};

enum class Container { jsonBody, jsonThenText, textBody, eventLine, callLogAnswer, eventStream };

std::ostream& operator<<(std::ostream& os, const Secret& s)
{
    return os << s.name;
}
std::ostream& operator<<(std::ostream& os, const Encoding& e)
{
    return os << e.name;
}

const QString kToken = QStringLiteral("Qm9vdHN0cmFw-tOkEn_8f3a91c2d4e5f60718293a4b5c6d7e");
// 150 characters: its Base64 takes three lines of 76.
const QString kLongToken =
    QStringLiteral("eyJhbGciOiJSUzI1NiIsInR5cCI6IkpXVCJ9.eyJzdWIiOiJhZG1pbkBleGFtcGxlLmNvbSIsImV4cCI6MTcxMDQ5NjAwMH0."
                   "Xk3v9QpL2mZ8rT4wYb7nC1dF6gH0jK5sUXk3v9QpL2mZ8rT4wYb7n");

// "\u" escapes of the characters picked by `pick`, with hex digits in the given case.
QString escaped(const QString& secret, bool upper, const std::function<bool(QChar, qsizetype)>& pick)
{
    QString out;
    for (qsizetype i = 0; i < secret.size(); ++i) {
        const QChar c = secret.at(i);
        if (!pick(c, i)) {
            out += c;
            continue;
        }
        const QString hex = QStringLiteral("%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        out += QStringLiteral("\\u") + (upper ? hex.toUpper() : hex);
    }
    return out;
}

// Escapes the characters a JSON writer escapes (outside ASCII) and those whose hex code holds
// a letter, or else the last one: one character or a few, never all of a long secret.
QString someEscaped(const QString& secret, bool upper)
{
    const auto chosen = [](QChar c) {
        return c.unicode() > 0x7f ||
               QString::number(c.unicode(), 16).contains(QRegularExpression(QStringLiteral("[a-f]")));
    };
    bool any = false;
    for (const QChar c : secret)
        any = any || chosen(c);
    return escaped(secret, upper, [&](QChar c, qsizetype i) { return any ? chosen(c) : i == secret.size() - 1; });
}

// Base64 of the secret inside a longer text, `before` bytes in: the three alignments.
QString base64(const QString& secret, int before, QByteArray::Base64Options options)
{
    const QByteArray bytes = QByteArray("ab").left(before) + secret.toUtf8() + QByteArray("\xfb\xff\xbf");
    return QString::fromLatin1(bytes.toBase64(options));
}

std::function<QString(const QString&)> base64At(int before, QByteArray::Base64Options options)
{
    return [before, options](const QString& s) { return base64(s, before, options); };
}

const QByteArray::Base64Options kUrl = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

// As a browser sends a form field: a space as '+', reserved and non-ASCII bytes as %XX.
QString formEncoded(const QString& secret)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(secret, " ").replace(' ', '+'));
}

// The UTF-8 bytes in hex, `before` stray digits in front.
QString hex(const QString& secret, bool upper, int before)
{
    const QString digits = QString::fromLatin1(secret.toUtf8().toHex());
    return QStringLiteral("c").repeated(before) + (upper ? digits.toUpper() : digits);
}

// RFC 4648 Base32, padded.
QString base32(const QByteArray& bytes)
{
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
    QString out;
    quint32 bits = 0;
    int held = 0;
    for (const char byte : bytes) {
        bits = (bits << 8) | uchar(byte);
        held += 8;
        for (; held >= 5; held -= 5)
            out += QLatin1Char(kLetters[(bits >> (held - 5)) & 31]);
    }
    if (held > 0)
        out += QLatin1Char(kLetters[(bits << (5 - held)) & 31]);
    while (out.size() % 8 != 0)
        out += QLatin1Char('=');
    return out;
}

// Base32 of the secret inside a longer text, `before` bytes in: the five alignments.
std::function<QString(const QString&)> base32At(int before, bool upper = true)
{
    return [before, upper](const QString& s) {
        const QString text = base32(QByteArray("abcd").left(before) + s.toUtf8() + QByteArray("\xfb\xff\xbf"));
        return upper ? text : text.toLower();
    };
}

// Each UTF-8 byte as two hex digits after `prefix`, the bytes apart by `separator`.
QString hexApart(const QString& secret, const QString& prefix, const QString& separator)
{
    QStringList bytes;
    for (const char byte : secret.toUtf8())
        bytes.append(prefix + QStringLiteral("%1").arg(uchar(byte), 2, 16, QLatin1Char('0')));
    return bytes.join(separator);
}

// Each UTF-8 byte as a three-digit octal escape.
QString octalEscaped(const QString& secret)
{
    QString out;
    for (const char byte : secret.toUtf8())
        out += QStringLiteral("\\%1").arg(uchar(byte), 3, 8, QLatin1Char('0'));
    return out;
}

// As Python shows the bytes of the UTF-8: printable ASCII as it is, any other byte as \xHH.
QString bytesRepr(const QString& secret)
{
    QString out;
    for (const char byte : secret.toUtf8()) {
        if (uchar(byte) >= 0x20 && uchar(byte) < 0x7f && byte != '\\' && byte != '\'')
            out += QLatin1Char(byte);
        else
            out += QStringLiteral("\\x%1").arg(uchar(byte), 2, 16, QLatin1Char('0'));
    }
    return out;
}

// Quoted-printable with every byte encoded, lines ended by a soft break ('=' and CRLF) before
// they pass 76 characters.
QString quotedPrintable(const QString& secret)
{
    QString out;
    qsizetype line = 0;
    for (const char byte : secret.toUtf8()) {
        if (line + 3 > 75) {
            out += QStringLiteral("=\r\n");
            line = 0;
        }
        out += QStringLiteral("=%1").arg(uchar(byte), 2, 16, QLatin1Char('0')).toUpper();
        line += 3;
    }
    return out;
}

// The HTML names of the characters of the secrets.
QString htmlName(QChar c)
{
    static const QHash<QChar, QString> names{
        {u'&', QStringLiteral("amp")},    {u'<', QStringLiteral("lt")},        {u'@', QStringLiteral("commat")},
        {u'!', QStringLiteral("excl")},   {u'%', QStringLiteral("percnt")},    {u'_', QStringLiteral("lowbar")},
        {u'.', QStringLiteral("period")}, {u'\u00e4', QStringLiteral("auml")}, {u'\u00e9', QStringLiteral("eacute")}};
    return names.value(c);
}

// Each character that has an HTML name as a named reference; the others as they are, or as
// decimal references.
QString htmlNamed(const QString& secret, bool othersAsNumbers)
{
    QString out;
    for (const QChar c : secret) {
        if (!htmlName(c).isEmpty())
            out += QLatin1Char('&') + htmlName(c) + QLatin1Char(';');
        else
            out += othersAsNumbers ? QStringLiteral("&#%1;").arg(c.unicode()) : QString(c);
    }
    return out;
}

// Base64 of the secret, in lines of 76 characters ended by `lineBreak`.
QString base64Wrapped(const QString& secret, const QString& lineBreak)
{
    const QString text = base64(secret, 0, QByteArray::Base64Encoding);
    QStringList lines;
    for (qsizetype at = 0; at < text.size(); at += 76)
        lines.append(text.mid(at, 76));
    return lines.join(lineBreak);
}

const Secret kSecrets[] = {
    {"one_character", QStringLiteral("W"), false},
    {"three_characters", QStringLiteral("Zq7"), false},
    {"four_characters", QStringLiteral("W7k%"), false},
    {"non_ascii_password", QStringLiteral("pässé"), false},
    {"token", kToken, true},
    {"spaced_password", QStringLiteral("pa ss@w0rd!"), false},
    {"markup_password", QStringLiteral("p@ss&w<rd!"), false},
    {"long_token", kLongToken, true},
};

const Encoding kEncodings[] = {
    {"raw", [](const QString& s) { return s; }, Form::raw},
    {"u_lower", [](const QString& s) { return someEscaped(s, false); }, Form::escaped},
    {"u_upper", [](const QString& s) { return someEscaped(s, true); }, Form::escaped},
    {"every_character_escaped",
     [](const QString& s) { return escaped(s, false, [](QChar, qsizetype) { return true; }); }, Form::escaped},
    {"base64_aligned_0", base64At(0, QByteArray::Base64Encoding), Form::encoded},
    {"base64_aligned_1", base64At(1, QByteArray::Base64Encoding), Form::encoded},
    {"base64_aligned_2", base64At(2, QByteArray::Base64Encoding), Form::encoded},
    {"base64url_aligned_0", base64At(0, kUrl), Form::encoded},
    {"base64url_aligned_1", base64At(1, kUrl), Form::encoded},
    {"base64url_aligned_2", base64At(2, kUrl), Form::encoded},
    {"percent_upper", [](const QString& s) { return percentEncoded(s, true); }, Form::encoded},
    {"percent_lower", [](const QString& s) { return percentEncoded(s, false); }, Form::encoded},
    {"form_encoded", formEncoded, Form::encoded},
    {"hex_lower", [](const QString& s) { return hex(s, false, 0); }, Form::encoded},
    {"hex_upper", [](const QString& s) { return hex(s, true, 0); }, Form::encoded},
    {"hex_after_a_stray_digit", [](const QString& s) { return hex(s, false, 1); }, Form::encoded},
    {"html_decimal", [](const QString& s) { return htmlReferences(s, QStringLiteral("&#%1;"), 10, false); },
     Form::encoded},
    {"html_hex", [](const QString& s) { return htmlReferences(s, QStringLiteral("&#x%1;"), 16, false); },
     Form::encoded},
    {"html_hex_upper", [](const QString& s) { return htmlReferences(s, QStringLiteral("&#X%1;"), 16, true); },
     Form::encoded},
    {"base32_aligned_0", base32At(0), Form::encoded},
    {"base32_aligned_1", base32At(1), Form::encoded},
    {"base32_aligned_2", base32At(2), Form::encoded},
    {"base32_aligned_3", base32At(3), Form::encoded},
    {"base32_aligned_4", base32At(4), Form::encoded},
    {"base32_lower", base32At(2, false), Form::encoded},
    {"hex_spaced", [](const QString& s) { return hexApart(s, {}, QStringLiteral(" ")); }, Form::encoded},
    {"hex_colons", [](const QString& s) { return hexApart(s, {}, QStringLiteral(":")); }, Form::encoded},
    {"hex_0x_list", [](const QString& s) { return hexApart(s, QStringLiteral("0x"), QStringLiteral(",")); },
     Form::encoded},
    {"hex_0x_list_spaced", [](const QString& s) { return hexApart(s, QStringLiteral("0x"), QStringLiteral(", ")); },
     Form::encoded},
    {"backslash_x", [](const QString& s) { return hexApart(s, QStringLiteral("\\x"), {}); }, Form::encoded},
    {"octal_escapes", octalEscaped, Form::encoded},
    {"bytes_repr", bytesRepr, Form::encoded},
    {"quoted_printable", quotedPrintable, Form::encoded},
    {"html_named", [](const QString& s) { return htmlNamed(s, false); }, Form::encoded},
    {"html_named_beside_numeric", [](const QString& s) { return htmlNamed(s, true); }, Form::encoded},
    {"base64_wrapped_crlf", [](const QString& s) { return base64Wrapped(s, QStringLiteral("\r\n")); }, Form::encoded},
    {"base64_wrapped_json_escaped", [](const QString& s) { return base64Wrapped(s, QStringLiteral("\\r\\n")); },
     Form::encoded},
    {"decomposed_nfd", [](const QString& s) { return s.normalized(QString::NormalizationForm_D); }, Form::raw},
    // chains of two forms and of three
    {"percent_of_percent",
     [](const QString& s) { return percentEncoded(s, false).replace(QLatin1Char('%'), QStringLiteral("%25")); },
     Form::encoded},
    {"html_amp_of_numeric",
     [](const QString& s) {
         return htmlReferences(s, QStringLiteral("&#%1;"), 10, false)
             .replace(QLatin1Char('&'), QStringLiteral("&amp;"));
     },
     Form::encoded},
    {"base64_of_percent",
     [](const QString& s) { return base64(percentEncoded(s, false), 1, QByteArray::Base64Encoding); }, Form::encoded},
    {"percent_of_base64",
     [](const QString& s) { return percentEncoded(base64(s, 2, QByteArray::Base64Encoding), true); }, Form::encoded},
    {"base64_of_base64", [](const QString& s) { return base64(base64(s, 1, kUrl), 2, QByteArray::Base64Encoding); },
     Form::encoded},
    {"base64_of_hex_of_percent",
     [](const QString& s) { return base64(hex(percentEncoded(s, false), false, 0), 0, QByteArray::Base64Encoding); },
     Form::encoded},
};

const Container kContainers[] = {Container::jsonBody, Container::jsonThenText, Container::textBody,
                                 Container::eventLine, Container::callLogAnswer};

// A JSON body that the console reads as JSON before it masks it.
bool readAsJson(Container c)
{
    return c == Container::jsonBody || c == Container::callLogAnswer;
}

// The call log's request carries no password: only the token goes there.
bool carries(Container container, const Secret& secret)
{
    return container != Container::callLogAnswer || secret.bearer;
}

const char* containerName(Container c)
{
    switch (c) {
    case Container::jsonBody:
        return "json_body";
    case Container::jsonThenText:
        return "json_then_text";
    case Container::textBody:
        return "text_body";
    case Container::eventLine:
        return "event_line";
    case Container::callLogAnswer:
        return "call_log_answer";
    case Container::eventStream:
        return "event_stream";
    }
    return "";
}

// Each form in each container with each secret it carries and `keep` keeps.
template <typename Form, size_t forms, size_t containers, typename Keep>
std::vector<std::tuple<Form, Container, Secret>> table(const Form (&all)[forms], const Container (&in)[containers],
                                                       Keep keep)
{
    std::vector<std::tuple<Form, Container, Secret>> cases;
    for (const Form& form : all)
        for (const Container container : in)
            for (const Secret& secret : kSecrets)
                if (carries(container, secret) && keep(form, container, secret))
                    cases.emplace_back(form, container, secret);
    return cases;
}

// The name of a case of a table.
template <typename Case> std::string caseName(const testing::TestParamInfo<Case>& info)
{
    return std::string(std::get<0>(info.param).name) + "_in_" + containerName(std::get<1>(info.param)) + "_" +
           std::get<2>(info.param).name;
}

using Case = std::tuple<Encoding, Container, Secret>;

std::vector<Case> cases()
{
    return table(kEncodings, kContainers, [](const Encoding&, Container, const Secret&) { return true; });
}

class SecretShowing : public BackendTest
{
protected:
    // An assistant stream that sends `body` and ends, read to its end as the assistant reads it.
    void stream(const QByteArray& body)
    {
        const QString path = QStringLiteral("velmira/createOrUpdateDialplan");
        server.respondOnce("POST", api(path), FakeResponse::text(200, body, "text/event-stream"));
        const std::unique_ptr<SSESubscription> events =
            SSEClient::subscribeToSSE(json::Json::object(), {}, server.apiUrl(path).toString());
        AIController::watchStream(container, *events, QStringLiteral("DialPlan1"));
        EXPECT_TRUE(waitUntil([&] { return !events->isActive(); }));
    }

    // Shows `form` in the container: neither the console nor the failure of the call shows the
    // secret or the form. Gives the console's lines.
    QString showHidden(Container container, const QString& form, const Secret& secret)
    {
        ConsoleCapture console;
        const std::optional<QString> failure = show(container, form, secret);
        const QString lines = console.all();
        EXPECT_FALSE(lines.isEmpty());
        for (const QString& shown : {lines, failure.value_or(QString())}) {
            EXPECT_FALSE(shown.contains(secret.value)) << shown.toStdString();
            EXPECT_FALSE(shown.contains(form)) << shown.toStdString();
        }
        return lines;
    }

    // Shows `form` in the container and gives the failure text of the call, if any.
    std::optional<QString> show(Container container, const QString& form, const Secret& secret)
    {
        const QString message = QStringLiteral("bad password for admin: ") + form;
        const QString json = QStringLiteral(R"({"message": ")") + message + QStringLiteral(R"("})");
        QByteArray body;
        QByteArray type = "application/json";
        switch (container) {
        case Container::jsonBody:
            body = json.toUtf8();
            break;
        case Container::jsonThenText:
            body = (json + QStringLiteral(" trailing")).toUtf8();
            break;
        case Container::textBody:
            body = message.toUtf8();
            type = "text/plain; charset=utf-8";
            break;
        case Container::eventLine:
        case Container::eventStream: {
            // The live secrets of the sessions, as the sign-in publishes them.
            SessionSecrets::set(this, {secret.value});
            const QString line = QStringLiteral(R"({"messageType": 2, "answer": ")") + message +
                                 QStringLiteral(R"(", "dialplanName": "DialPlan1"})");
            if (container == Container::eventLine)
                AIController::handleEvent(this->container, line, QStringLiteral("DialPlan1"));
            else
                stream("data: " + line.toUtf8() + "\n\n");
            SessionSecrets::set(this, {});
            return std::nullopt;
        }
        case Container::callLogAnswer: {
            // Read off the interface thread as bytes, as the call log page reads it.
            server.respondOnce("GET", api("pbx/getCdr"), FakeResponse::text(500, json.toUtf8(), type));
            const QDateTime now(QDate(2024, 3, 15), QTime(10, 0));
            GetOptions options = CallLogController::queryOptions(ApiUtils::getAuthorizationHeader(secret.value));
            return failureOf(ApiUtils::get(
                domain(), CallLogController::queryPath(models::CallLogSearchData::Default(now)), std::move(options)));
        }
        }
        server.respondOnce("POST", api("public/getToken"), FakeResponse::text(401, body, type));
        Headers headers;
        json::Json data = json::Json::object();
        if (secret.bearer)
            headers = ApiUtils::getAuthorizationHeader(secret.value);
        else
            data["password"] = secret.value.toStdString();
        return failureOf(ApiUtils::post(domain(), QStringLiteral("public/getToken"), headers, data));
    }
};

class EncodedSecret : public SecretShowing, public testing::WithParamInterface<Case>
{
};

TEST_P(EncodedSecret, IsNeverPrinted)
{
    const auto& [encoding, container, secret] = GetParam();
    const QString form = encoding.encode(secret.value);
    const QString lines = showHidden(container, form, secret);
    // Masked where it stands when long enough: as it is (also where its form keeps it whole, as
    // form-encoding keeps letters and digits) or in a JSON body that a JSON reader decodes;
    // otherwise withheld whole. Where the form keeps pieces of it long enough to be found alone,
    // those are masked, and the line is withheld when the rest still reveals it.
    const bool standsAsItIs = form.contains(secret.value);
    const bool unescapedByTheReader = readAsJson(container) && encoding.form == Form::escaped;
    const bool masked =
        secret.value.size() >= SecretMask::kMinInnerSecretChars && (standsAsItIs || unescapedByTheReader);
    if (!masked && holdsAPieceOf(form, secret.value)) {
        EXPECT_TRUE(lines.contains(QStringLiteral("withheld")) ||
                    lines.contains(QStringLiteral("bad password for admin: ****")))
            << lines.toStdString();
        EXPECT_FALSE(holdsAPieceOf(lines, secret.value)) << lines.toStdString();
    } else if (!masked) {
        EXPECT_TRUE(lines.contains(QStringLiteral("withheld"))) << lines.toStdString();
        EXPECT_FALSE(lines.contains(QStringLiteral("bad password"))) << lines.toStdString();
    } else {
        EXPECT_TRUE(lines.contains(QStringLiteral("bad password for admin: ****"))) << lines.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Table, EncodedSecret, testing::ValuesIn(cases()), caseName<Case>);

// Text that repeats no secret in any form is shown as it is, in every container, also where it
// holds text in the forms a secret is looked for in: encoded data, a digest, an address, markup,
// an identifier. Nearly any decoded text holds a given byte somewhere, so the longer texts are
// shown only to secrets of several characters.
TEST_F(SecretShowing, TextWithoutASecretIsShown)
{
    const struct
    {
        QString text;
        qsizetype shortestSecret;
    } rows[] = {
        {QStringLiteral("n0-match"), 1},
        {QStringLiteral("n0-match %41%42 caf&#233; 0xdeadbeef MFRGG==="), 1},
        {QStringLiteral(
             "logo iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg=="),
         3},
        {QStringLiteral("sha256 9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08"), 3},
        {QStringLiteral("see https://example.com/search?q=caf%C3%A9%20cr%C3%A8me&lang=fr"), 3},
        {QStringLiteral("caf&eacute; &amp; cr&egrave;me &lt;b&gt; &#8364;"), 3},
        {QStringLiteral("request 123e4567-e89b-12d3-a456-426614174000"), 3},
    };
    for (const auto& [text, shortestSecret] : rows) {
        for (const Container container : kContainers) {
            for (const Secret& secret : kSecrets) {
                if (!carries(container, secret) || secret.value.size() < shortestSecret)
                    continue;
                SCOPED_TRACE(std::string(containerName(container)) + " " + secret.name + " " + text.toStdString());
                ConsoleCapture console;
                show(container, text, secret);
                EXPECT_TRUE(console.contains(QStringLiteral("bad password for admin: ") + text))
                    << console.all().toStdString();
            }
        }
    }
}

// ---- read at a glance or in a step ----------------------------------------------------------

struct GlanceForm
{
    const char* name;
    std::function<QString(const QString&)> write;
    bool json = false; // read as such only in JSON
};

std::ostream& operator<<(std::ostream& os, const GlanceForm& f)
{
    return os << f.name;
}

const GlanceForm kGlanceForms[] = {
    {"cut_by_a_line_feed", [](const QString& s) { return cutInTwo(s, QStringLiteral("\n")); }},
    {"cut_by_crlf_and_blanks", [](const QString& s) { return cutInTwo(s, QStringLiteral(" \r\n\t")); }},
    {"letters_spaced", [](const QString& s) { return apart(s, QStringLiteral(" ")); }},
    {"zero_width_spaces", [](const QString& s) { return apart(s, QStringLiteral("\u200b")); }},
    {"fullwidth", fullwidth},
    {"reversed", reversed},
    {"base64_of_utf16", [](const QString& s) { return QString::fromLatin1(utf16(s, false).toBase64()); }},
    {"html_of_base64_of_percent_after_decoding_heavy_text",
     [](const QString& s) {
         return decodingHeavyText() + htmlReferences(base64(percentEncoded(s, true), 0, QByteArray::Base64Encoding),
                                                     QStringLiteral("&#%1;"), 10, false);
     }},
    {"split_across_two_json_fields", [](const QString& s) { return cutInTwo(s, QStringLiteral(R"(", "rest": ")")); },
     true},
};

const Container kAllContainers[] = {Container::jsonBody,  Container::jsonThenText,  Container::textBody,
                                    Container::eventLine, Container::callLogAnswer, Container::eventStream};

using GlanceCase = std::tuple<GlanceForm, Container, Secret>;

std::vector<GlanceCase> glanceCases()
{
    return table(kGlanceForms, kAllContainers, [](const GlanceForm& form, Container container, const Secret& secret) {
        return secret.value.size() >= 3 && !(form.json && container == Container::textBody);
    });
}

class GlanceSecret : public SecretShowing, public testing::WithParamInterface<GlanceCase>
{
};

// Withheld in every route: the sign-in's refusal, the call log's failure, the assistant's events
// (read alone, or from the stream, where a line break ends a line of the stream).
TEST_P(GlanceSecret, IsNeverPrinted)
{
    const auto& [form, container, secret] = GetParam();
    const QString written = form.write(secret.value);
    const QString lines = showHidden(container, written, secret);
    EXPECT_FALSE(holdsAPieceOf(lines, secret.value)) << lines.toStdString();
    // Pieces long enough to be found alone are masked where they stand, and the line withheld when
    // the rest still reveals the secret; otherwise the whole is withheld.
    if (holdsAPieceOf(written, secret.value)) {
        EXPECT_TRUE(lines.contains(QStringLiteral("withheld")) ||
                    lines.contains(QStringLiteral("bad password for admin: ****")))
            << lines.toStdString();
        return;
    }
    EXPECT_TRUE(lines.contains(QStringLiteral("withheld"))) << lines.toStdString();
    EXPECT_FALSE(lines.contains(QStringLiteral("bad password"))) << lines.toStdString();
    // Nor the second half of a cut secret on a line of its own.
    EXPECT_FALSE(lines.contains(QStringLiteral("0 : ") + secret.value.mid(secret.value.size() / 2)))
        << lines.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Table, GlanceSecret, testing::ValuesIn(glanceCases()), caseName<GlanceCase>);

// ---- in any case, across events, and words that merely hold a secret's letters -----------------

// The secrets of a signed-in session and of the document it saves.
const QString kHexToken = QStringLiteral("2497fb0be64a464ef94d1850bb2a1de96fa1ec2bce98267c");
const Secret kHexTokenSecret{"hex_token", kHexToken, true};
const Secret kDemoPassword{"password", QStringLiteral("demo"), false};
const Secret kVoicemailCode{"voicemail_code", QStringLiteral("1937"), false, true};

// Where a peer's message reaches the console: the sign-in's refusal as text or JSON, the call
// log's failure, the assistant's events, the refusal of a save.
enum class Carrier { signInText, signInJson, callLog, assistantEvents, save };

const Carrier kCarriers[] = {Carrier::signInText, Carrier::signInJson, Carrier::callLog, Carrier::assistantEvents,
                             Carrier::save};

const char* carrierName(Carrier c)
{
    switch (c) {
    case Carrier::signInText:
        return "sign_in_401_text";
    case Carrier::signInJson:
        return "sign_in_401_json";
    case Carrier::callLog:
        return "call_log_500";
    case Carrier::assistantEvents:
        return "assistant_events";
    case Carrier::save:
        return "save_400";
    }
    return "";
}

// The requests that carry the secret: the password goes only with the sign-in (and lives in
// the session the assistant writes under), a code only with the document saved. A message
// without a secret goes through every carrier.
bool carriesSecret(Carrier carrier, const Secret& secret)
{
    if (secret.document)
        return carrier == Carrier::save;
    return secret.bearer || carrier == Carrier::signInText || carrier == Carrier::signInJson ||
           carrier == Carrier::assistantEvents;
}

QString upperCase(const QString& s)
{
    return s.toUpper();
}

// Latin letters written with their Cyrillic look-alikes.
QString cyrillic(const QString& s)
{
    QString out = s;
    const std::pair<char16_t, char16_t> lookAlikes[] = {
        {u'a', u'\u0430'}, {u'e', u'\u0435'}, {u'o', u'\u043e'}, {u'c', u'\u0441'}, {u'p', u'\u0440'}};
    for (const auto& [latin, lookAlike] : lookAlikes)
        out.replace(QChar(latin), QChar(lookAlike));
    return out;
}

// The secret in pieces of `size` characters.
QStringList piecesOf(const QString& s, qsizetype size)
{
    QStringList pieces;
    for (qsizetype at = 0; at < s.size(); at += size)
        pieces.append(s.mid(at, size));
    return pieces;
}

QString rot13(const QString& s)
{
    QString out;
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        out += u >= u'a' && u <= u'z' ? QChar(char16_t(u'a' + (u - u'a' + 13) % 26)) : c;
    }
    return out;
}

struct SecretRow
{
    std::string name;
    Secret secret;
    // What the peer sends: one piece an event on the assistant's stream, the pieces a line each
    // in one answer elsewhere.
    std::function<QStringList(const QString&)> pieces;
    bool holdsTheSecret;
};

std::ostream& operator<<(std::ostream& os, const SecretRow& r)
{
    return os << r.name;
}

std::function<QStringList(const QString&)> oneForm(QString (*write)(const QString&))
{
    return [write](const QString& s) { return QStringList{write(s)}; };
}

std::function<QStringList(const QString&)> fixedText(const QString& text)
{
    return [text](const QString&) { return QStringList{text}; };
}

const SecretRow kRows[] = {
    // found in any case, with look-alike letters, from any 16 characters of a long secret
    {"upper_case", kHexTokenSecret, oneForm(upperCase), true},
    {"upper_case", kDemoPassword, oneForm(upperCase), true},
    {"cyrillic_look_alikes", kHexTokenSecret, oneForm(cyrillic), true},
    {"cyrillic_look_alikes", kDemoPassword, oneForm(cyrillic), true},
    {"less_its_first_character", kHexTokenSecret, [](const QString& s) { return QStringList{s.mid(1)}; }, true},
    // cut across events or lines
    {"three_pieces_of_16", kHexTokenSecret, [](const QString& s) { return piecesOf(s, 16); }, true},
    {"two_halves", kHexTokenSecret, [](const QString& s) { return piecesOf(s, s.size() / 2); }, true},
    {"two_halves", kDemoPassword, [](const QString& s) { return piecesOf(s, 2); }, true},
    // chains through a form of the secret's own
    {"base64_of_rot13", kDemoPassword,
     [](const QString& s) { return QStringList{QString::fromLatin1(rot13(s).toUtf8().toBase64())}; }, true},
    {"hex_of_reversed_upper_case", kDemoPassword,
     [](const QString& s) { return QStringList{QString::fromLatin1(reversed(s).toUtf8().toHex().toUpper())}; }, true},
    {"percent_of_utf16", kDemoPassword,
     [](const QString& s) { return QStringList{percentEncoded(QString::fromLatin1(utf16(s, false)))}; }, true},
    {"base64_of_reversed", kHexTokenSecret,
     [](const QString& s) { return QStringList{QString::fromLatin1(reversed(s).toUtf8().toBase64())}; }, true},
    // a short secret standing whole
    {"in_a_host_name", kDemoPassword, fixedText(QStringLiteral("unknown host demo.local")), true},
    {"as_a_word", kVoicemailCode, fixedText(QStringLiteral("code 1937 refused")), true},
    // words and numbers that merely hold a form of a secret
    {"comedy", kDemoPassword, fixedText(QStringLiteral("comedy.mp3 not found")), false},
    {"rehomed", kDemoPassword, fixedText(QStringLiteral("Queue rehomed to Accueil")), false},
    {"demonstration", kDemoPassword, fixedText(QStringLiteral("This demonstration site")), false},
    {"number_holding_the_code", kVoicemailCode, fixedText(QStringLiteral("Number 0619370000 already used")), false},
    {"number_holding_the_code_reversed", kVoicemailCode, fixedText(QStringLiteral("Number 0673910000 already used")),
     false},
};

// A long secret spaced or punctuated as a hex dump or a key is written: less its last character,
// and 16 of its characters in a row from within, a blank, a colon, a dash or a dot after every 1,
// 2, 4 or 8 of them.
std::vector<SecretRow> spacedRows()
{
    const struct
    {
        const char* name;
        QString (*stretch)(const QString&);
    } stretches[] = {
        {"less_its_last_character", [](const QString& s) { return s.chopped(1); }},
        {"16_characters_within", [](const QString& s) { return s.mid(13, 16); }},
    };
    const struct
    {
        const char* name;
        QChar separator;
    } separators[] = {{"blanks", u' '}, {"colons", u':'}, {"dashes", u'-'}, {"dots", u'.'}};
    std::vector<SecretRow> rows;
    for (const auto& stretch : stretches) {
        for (const auto& separator : separators) {
            for (const qsizetype spacing : {1, 2, 4, 8}) {
                const auto write = [stretch = stretch.stretch, separator = separator.separator,
                                    spacing](const QString& s) {
                    return QStringList{QStringLiteral("Error 500 - trace ") +
                                       piecesOf(stretch(s), spacing).join(separator)};
                };
                rows.push_back({std::string(stretch.name) + "_" + separator.name + "_every_" + std::to_string(spacing),
                                kHexTokenSecret, write, true});
            }
        }
    }
    return rows;
}

// Each row with each carrier it goes through.
template <typename Rows, typename GoesThrough> auto withCarriers(const Rows& rows, GoesThrough goesThrough)
{
    using Row = std::decay_t<decltype(*std::begin(rows))>;
    std::vector<std::tuple<Row, Carrier>> cases;
    for (const Row& row : rows)
        for (const Carrier carrier : kCarriers)
            if (goesThrough(row, carrier))
                cases.emplace_back(row, carrier);
    return cases;
}

using RowCase = std::tuple<SecretRow, Carrier>;

std::vector<RowCase> rowCases()
{
    std::vector<SecretRow> rows(std::begin(kRows), std::end(kRows));
    for (SecretRow& row : spacedRows())
        rows.push_back(std::move(row));
    return withCarriers(rows, [](const SecretRow& row, Carrier carrier) {
        return !row.holdsTheSecret || carriesSecret(carrier, row.secret);
    });
}

// Sends what a peer writes through each carrier.
class SecretCarriers : public SecretShowing
{
protected:
    // Sends the pieces through the carrier, the session holding its password and token; gives
    // the failure text of the call, if any.
    std::optional<QString> send(Carrier carrier, const QStringList& pieces, const Secret& secret)
    {
        models::User::jsonFields(); // marks the voicemail code's key
        const QString message = pieces.join(QLatin1Char('\n'));
        QString escaped = message;
        escaped.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
        const QByteArray json = (QStringLiteral(R"({"message": ")") + escaped + QStringLiteral(R"("})")).toUtf8();
        const Headers bearer = ApiUtils::getAuthorizationHeader(kHexToken);
        switch (carrier) {
        case Carrier::signInText:
        case Carrier::signInJson: {
            const bool text = carrier == Carrier::signInText;
            server.respondOnce("POST", api("public/getToken"),
                               text ? FakeResponse::text(401, message.toUtf8(), "text/plain; charset=utf-8")
                                    : FakeResponse::text(401, json, "application/json"));
            json::Json data = json::Json::object();
            if (!secret.bearer)
                data["password"] = secret.value.toStdString();
            return failureOf(
                ApiUtils::post(domain(), QStringLiteral("public/getToken"), secret.bearer ? bearer : Headers{}, data));
        }
        case Carrier::callLog: {
            server.respondOnce("GET", api("pbx/getCdr"), FakeResponse::text(500, json, "application/json"));
            const QDateTime now(QDate(2024, 3, 15), QTime(10, 0));
            return failureOf(ApiUtils::get(domain(),
                                           CallLogController::queryPath(models::CallLogSearchData::Default(now)),
                                           CallLogController::queryOptions(bearer)));
        }
        case Carrier::assistantEvents:
            for (const QString& piece : pieces)
                AIController::handleEvent(container, piece, QStringLiteral("DialPlan1"));
            return std::nullopt;
        case Carrier::save: {
            server.respondOnce("POST", api("pbx/savePbxConfig"), FakeResponse::text(400, json, "application/json"));
            const json::Json document = json::parse(QByteArray(R"({"users": [{"name": "Accueil", "passVoicemail": ")") +
                                                    kVoicemailCode.value.toUtf8() + QByteArray(R"("}]})"));
            return failureOf(ApiUtils::post(domain(), QStringLiteral("pbx/savePbxConfig"), bearer, document));
        }
        }
        return std::nullopt;
    }
};

class SecretOrWord : public SecretCarriers, public testing::WithParamInterface<RowCase>
{
};

// Every secret withheld or masked where it stands, whatever its case or letters, and whether it
// comes whole or in pieces; every message that merely holds the letters of one shown whole.
TEST_P(SecretOrWord, IsWithheldOrShownWhole)
{
    const auto& [row, carrier] = GetParam();
    const QStringList pieces = row.pieces(row.secret.value);
    SessionSecrets::set(this, {kDemoPassword.value, kHexToken});
    ConsoleCapture console;
    const std::optional<QString> failure = send(carrier, pieces, row.secret);
    SessionSecrets::set(this, {});
    const QString lines = console.all();
    if (!row.holdsTheSecret) {
        EXPECT_TRUE(lines.contains(pieces.first())) << lines.toStdString();
        // The sign-in's refusal fails with the mark of a refresh, which holds no message.
        if (carrier == Carrier::callLog || carrier == Carrier::save) {
            EXPECT_TRUE(failure && failure->contains(pieces.first())) << failure.value_or(QString()).toStdString();
        }
        return;
    }
    EXPECT_TRUE(lines.contains(QStringLiteral("withheld")) || lines.contains(SecretMask::kMask)) << lines.toStdString();
    for (const QString& shown : {lines, failure.value_or(QString())}) {
        EXPECT_FALSE(shown.contains(row.secret.value, Qt::CaseInsensitive)) << shown.toStdString();
        EXPECT_FALSE(shown.contains(pieces.join(QString()))) << shown.toStdString();
        for (const QString& piece : pieces)
            EXPECT_FALSE(piece.size() >= 8 && shown.contains(piece)) << shown.toStdString();
    }
    // The event that completes a secret cut across events is not written.
    for (const QString& line : console.lines())
        EXPECT_FALSE(pieces.size() > 1 && line.endsWith(QStringLiteral(": ") + pieces.last())) << line.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Table, SecretOrWord, testing::ValuesIn(rowCases()),
                         [](const testing::TestParamInfo<RowCase>& info) {
                             const SecretRow& row = std::get<0>(info.param);
                             return row.name + "_" + row.secret.name + "_in_" + carrierName(std::get<1>(info.param));
                         });

// What a harmless line shows: a secret found in it as a whole word, in any case, starred there
// and the rest shown; a word or a number that merely holds a secret's letters or digits, whole.
struct HarmlessRow
{
    const char* name;
    Secret secret;
    QString text;
    QString shown;
    // The whole answer body of the save's refusal, rather than its message.
    bool wholeBody = false;
};

std::ostream& operator<<(std::ostream& os, const HarmlessRow& r)
{
    return os << r.name;
}

const HarmlessRow kHarmlessRows[] = {
    {"capitalised_word", kDemoPassword, QStringLiteral("Demo site: saving is disabled"),
     QStringLiteral("**** site: saving is disabled")},
    {"upper_case_host", kDemoPassword, QStringLiteral("DEMO.LOCAL unreachable"),
     QStringLiteral("****.LOCAL unreachable")},
    {"word_before_a_hyphen", kDemoPassword, QStringLiteral("Die Demo-Anlage ist schreibgeschützt"),
     QStringLiteral("Die ****-Anlage ist schreibgeschützt")},
    {"percent_encoded_longer_word", kDemoPassword, QStringLiteral("GET /x?site=demonstration%20site failed"),
     QStringLiteral("GET /x?site=demonstration%20site failed")},
    {"login_at_the_domain", kDemoPassword, QStringLiteral("Unknown login admin@demo.local"),
     QStringLiteral("Unknown login admin@****.local")},
    {"time_holding_the_code", kVoicemailCode, QStringLiteral("Backup at 19:37 failed"),
     QStringLiteral("Backup at 19:37 failed")},
    // fewer than 16 characters of the token in a row, spaced as a hex dump
    {"15_characters_of_the_token_spaced", kHexTokenSecret, QStringLiteral("Error 500 - trace 24 97 fb 0b e6 4a 46 4"),
     QStringLiteral("Error 500 - trace 24 97 fb 0b e6 4a 46 4")},
    {"hex_dump_going_on_from_15_characters_of_the_token", kHexTokenSecret,
     QStringLiteral("dump 24:97:fb:0b:e6:4a:46:40:9c:d2:17:88:3a:5e:01:f6"),
     QStringLiteral("dump 24:97:fb:0b:e6:4a:46:40:9c:d2:17:88:3a:5e:01:f6")},
    {"number_equal_to_the_code", kVoicemailCode, QStringLiteral(R"({"ext":1937})"), QStringLiteral(R"({"ext":"****"})"),
     true},
};

using HarmlessCase = std::tuple<HarmlessRow, Carrier>;

std::vector<HarmlessCase> harmlessCases()
{
    return withCarriers(kHarmlessRows, [](const HarmlessRow& row, Carrier carrier) {
        return carriesSecret(carrier, row.secret) && (!row.wholeBody || carrier == Carrier::save);
    });
}

class HarmlessLine : public SecretCarriers, public testing::WithParamInterface<HarmlessCase>
{
};

TEST_P(HarmlessLine, ShowsItsTextWithTheSecretStarredWhereItStandsWhole)
{
    const auto& [row, carrier] = GetParam();
    SessionSecrets::set(this, {kDemoPassword.value, kHexToken});
    ConsoleCapture console;
    if (row.wholeBody) {
        models::User::jsonFields(); // marks the voicemail code's key
        server.respondOnce("POST", api("pbx/savePbxConfig"),
                           FakeResponse::text(400, row.text.toUtf8(), "application/json"));
        const json::Json document = json::parse(QByteArray(R"({"users": [{"name": "Accueil", "passVoicemail": ")") +
                                                kVoicemailCode.value.toUtf8() + QByteArray(R"("}]})"));
        failureOf(ApiUtils::post(domain(), QStringLiteral("pbx/savePbxConfig"),
                                 ApiUtils::getAuthorizationHeader(kHexToken), document));
    } else {
        send(carrier, {row.text}, row.secret);
    }
    SessionSecrets::set(this, {});
    EXPECT_TRUE(console.contains(row.shown)) << console.all().toStdString();
    EXPECT_FALSE(console.contains(QStringLiteral("withheld"))) << console.all().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Table, HarmlessLine, testing::ValuesIn(harmlessCases()),
                         [](const testing::TestParamInfo<HarmlessCase>& info) {
                             return std::string(std::get<0>(info.param).name) + "_in_" +
                                    carrierName(std::get<1>(info.param));
                         });

// A device of the supervision named after the site, and a login at its domain, written by the
// console with the session's password starred where it stands whole.
TEST(HarmlessConsoleLine, ShowsTheSessionsPasswordStarredWhereItStandsWhole)
{
    const int owner = 0;
    SessionSecrets::set(&owner, {kDemoPassword.value, kHexToken});
    const struct
    {
        QString line;
        QString shown;
    } rows[] = {
        {QStringLiteral(R"(data: {"device": "SIP_DEMO_PARIS_1", "status": 6})"),
         QStringLiteral(R"(data: {"device": "SIP_****_PARIS_1", "status": 6})")},
        {QStringLiteral("Erreur lors de login() admin@demo.local"),
         QStringLiteral("Erreur lors de login() admin@****.local")},
        {QStringLiteral("This demonstration site"), QStringLiteral("This demonstration site")},
    };
    for (const auto& row : rows) {
        ConsoleCapture console;
        Console::write(row.line);
        EXPECT_EQ(console.lines(), QStringList{row.shown});
    }
    SessionSecrets::set(&owner, {});
}

} // namespace
} // namespace halix::test
