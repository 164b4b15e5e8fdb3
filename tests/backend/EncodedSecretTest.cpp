// A secret repeated by a peer in a form a reader can turn back into it (escaped in JSON, some
// characters or all, in either case of hex digits; in Base64 of either alphabet or Base32 at any
// alignment; percent-encoded, form-encoded, in hex or as HTML character references) is never
// printed: not in an answer body (JSON, JSON followed by text, text, the call log's answer) nor
// in an assistant event line. As it is, or escaped in a JSON body that is read as JSON, a secret
// long enough is masked where it stands; any other way the body or the line is withheld.
#include "BackendFixture.h"

#include "controllers/site/CallLogController.h"
#include "controllers/velmira/AIController.h"
#include "utils/ApiUtils.h"
#include "utils/SecretMask.h"
#include "utils/SessionSecrets.h"

#include <QRegularExpression>
#include <QUrl>

#include <tuple>

namespace halix::test {
namespace {

struct Secret
{
    const char* name;
    QString value;
    bool bearer; // sent as the bearer token, else as the password of the request
};

enum class Form { raw, escaped, encoded };

struct Encoding
{
    const char* name;
    std::function<QString(const QString&)> encode;
    Form form;
};

enum class Container { jsonBody, jsonThenText, textBody, eventLine, callLogAnswer };

std::ostream& operator<<(std::ostream& os, const Secret& s)
{
    return os << s.name;
}
std::ostream& operator<<(std::ostream& os, const Encoding& e)
{
    return os << e.name;
}

const QString kToken = QStringLiteral("Qm9vdHN0cmFw-tOkEn_8f3a91c2d4e5f60718293a4b5c6d7e");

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

// Each UTF-8 byte as %XX.
QString percentEncoded(const QString& secret, bool upper)
{
    QString out;
    for (const char byte : secret.toUtf8())
        out += QStringLiteral("%%1").arg(uchar(byte), 2, 16, QLatin1Char('0'));
    return upper ? out.toUpper() : out;
}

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

// One HTML numeric character reference per code point.
QString htmlReferences(const QString& secret, const QString& pattern, int base, bool upper)
{
    QString out;
    for (const char32_t code : secret.toUcs4()) {
        const QString digits = QString::number(code, base);
        out += pattern.arg(upper ? digits.toUpper() : digits);
    }
    return out;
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

const Secret kSecrets[] = {
    {"one_character", QStringLiteral("W"), false},
    {"three_characters", QStringLiteral("Zq7"), false},
    {"four_characters", QStringLiteral("W7k%"), false},
    {"non_ascii_password", QStringLiteral("pässé"), false},
    {"token", kToken, true},
    {"spaced_password", QStringLiteral("pa ss@w0rd!"), false},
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
    }
    return "";
}

using Case = std::tuple<Encoding, Container, Secret>;

std::vector<Case> cases()
{
    std::vector<Case> all;
    for (const Encoding& encoding : kEncodings)
        for (const Container container : kContainers)
            for (const Secret& secret : kSecrets)
                if (carries(container, secret))
                    all.emplace_back(encoding, container, secret);
    return all;
}

class SecretShowing : public BackendTest
{
protected:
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
        case Container::eventLine: {
            // The live secrets of the sessions, as the sign-in publishes them.
            SessionSecrets::set(this, {secret.value});
            const QString line = QStringLiteral(R"({"messageType": 2, "answer": ")") + message +
                                 QStringLiteral(R"(", "dialplanName": "DialPlan1"})");
            AIController::handleEvent(this->container, line, QStringLiteral("DialPlan1"));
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
    ConsoleCapture console;
    const std::optional<QString> failure = show(container, form, secret);

    const QString lines = console.all();
    ASSERT_FALSE(lines.isEmpty());
    for (const QString& shown : {lines, failure.value_or(QString())}) {
        EXPECT_FALSE(shown.contains(secret.value)) << shown.toStdString();
        EXPECT_FALSE(shown.contains(form)) << shown.toStdString();
    }
    // Masked where it stands when long enough: as it is (also where its form keeps it whole, as
    // form-encoding keeps letters and digits) or in a JSON body that a JSON reader decodes;
    // otherwise withheld whole.
    const bool standsAsItIs = form.contains(secret.value);
    const bool unescapedByTheReader = readAsJson(container) && encoding.form == Form::escaped;
    const bool masked =
        secret.value.size() >= SecretMask::kMinInnerSecretChars && (standsAsItIs || unescapedByTheReader);
    if (!masked) {
        EXPECT_TRUE(lines.contains(QStringLiteral("withheld"))) << lines.toStdString();
        EXPECT_FALSE(lines.contains(QStringLiteral("bad password"))) << lines.toStdString();
    } else {
        EXPECT_TRUE(lines.contains(QStringLiteral("bad password for admin: ****"))) << lines.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Table, EncodedSecret, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(std::get<0>(info.param).name) + "_in_" +
                                    containerName(std::get<1>(info.param)) + "_" + std::get<2>(info.param).name;
                         });

// Text that repeats no secret in any form is shown as it is, in every container, also where it
// holds text in the forms a secret is looked for in.
TEST_F(SecretShowing, TextWithoutASecretIsShown)
{
    for (const QString& text :
         {QStringLiteral("n0-match"), QStringLiteral("n0-match %41%42 caf&#233; 0xdeadbeef MFRGG===")}) {
        for (const Container container : kContainers) {
            for (const Secret& secret : kSecrets) {
                if (!carries(container, secret))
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

} // namespace
} // namespace halix::test
