// A secret repeated by a peer in a form a reader can turn back into it (escaped in JSON, some
// characters or all, in either case of hex digits, or in Base64 of either alphabet at any
// alignment) is never printed: not in an answer body (JSON, JSON followed by text, text) nor in
// an assistant event line. As it is, or escaped in a JSON body that is read as JSON, a secret
// long enough is masked where it stands; any other way the body or the line is withheld.
#include "BackendFixture.h"

#include "controllers/velmira/AIController.h"
#include "utils/ApiUtils.h"
#include "utils/SecretMask.h"
#include "utils/SessionSecrets.h"

#include <QRegularExpression>

#include <tuple>

namespace halix::test {
namespace {

struct Secret
{
    const char* name;
    QString value;
    bool bearer; // sent as the bearer token, else as the password of the request
};

enum class Form { raw, escaped, base64 };

struct Encoding
{
    const char* name;
    std::function<QString(const QString&)> encode;
    Form form;
};

enum class Container { jsonBody, jsonThenText, textBody, eventLine };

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

const Secret kSecrets[] = {
    {"one_character", QStringLiteral("W"), false},
    {"three_characters", QStringLiteral("Zq7"), false},
    {"four_characters", QStringLiteral("W7k%"), false},
    {"non_ascii_password", QStringLiteral("pässé"), false},
    {"token", kToken, true},
};

const Encoding kEncodings[] = {
    {"raw", [](const QString& s) { return s; }, Form::raw},
    {"u_lower", [](const QString& s) { return someEscaped(s, false); }, Form::escaped},
    {"u_upper", [](const QString& s) { return someEscaped(s, true); }, Form::escaped},
    {"every_character_escaped",
     [](const QString& s) { return escaped(s, false, [](QChar, qsizetype) { return true; }); }, Form::escaped},
    {"base64_aligned_0", base64At(0, QByteArray::Base64Encoding), Form::base64},
    {"base64_aligned_1", base64At(1, QByteArray::Base64Encoding), Form::base64},
    {"base64_aligned_2", base64At(2, QByteArray::Base64Encoding), Form::base64},
    {"base64url_aligned_0", base64At(0, kUrl), Form::base64},
    {"base64url_aligned_1", base64At(1, kUrl), Form::base64},
    {"base64url_aligned_2", base64At(2, kUrl), Form::base64},
};

const Container kContainers[] = {Container::jsonBody, Container::jsonThenText, Container::textBody,
                                 Container::eventLine};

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
    }
    return "";
}

using Case = std::tuple<Encoding, Container, Secret>;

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
    // Masked where it stands when long enough, as it is or in a JSON body that a JSON reader
    // decodes; otherwise withheld whole.
    const bool readAsJson = container == Container::jsonBody && encoding.form == Form::escaped;
    const bool masked =
        secret.value.size() >= SecretMask::kMinInnerSecretChars && (encoding.form == Form::raw || readAsJson);
    if (!masked) {
        EXPECT_TRUE(lines.contains(QStringLiteral("withheld"))) << lines.toStdString();
        EXPECT_FALSE(lines.contains(QStringLiteral("bad password"))) << lines.toStdString();
    } else {
        EXPECT_TRUE(lines.contains(QStringLiteral("bad password for admin: ****"))) << lines.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Table, EncodedSecret,
                         testing::Combine(testing::ValuesIn(kEncodings), testing::ValuesIn(kContainers),
                                          testing::ValuesIn(kSecrets)),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(std::get<0>(info.param).name) + "_in_" +
                                    containerName(std::get<1>(info.param)) + "_" + std::get<2>(info.param).name;
                         });

// Text that repeats no secret in any form is shown as it is, in every container.
TEST_F(SecretShowing, TextWithoutASecretIsShown)
{
    for (const Container container : kContainers) {
        for (const Secret& secret : kSecrets) {
            SCOPED_TRACE(std::string(containerName(container)) + " " + secret.name);
            ConsoleCapture console;
            show(container, QStringLiteral("n0-match"), secret);
            EXPECT_TRUE(console.contains(QStringLiteral("bad password for admin: n0-match")))
                << console.all().toStdString();
        }
    }
}

} // namespace
} // namespace halix::test
