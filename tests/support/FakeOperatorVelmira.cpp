// velmira/...: the assistant's streamed dialplan proposal and the transcription of a recording.
#include "support/FakeOperatorVelmira.h"

#include "support/FakeOperator.h"
#include "support/FakeOperatorRoutes.h"
#include "support/Fixtures.h"

#include <QRegularExpression>
#include <QtEndian>

#include <stdexcept>

namespace halix::test {

// The fixture is read anew on each call, so renaming it affects only this result. Throws when the
// fixture cannot be read or is not JSON.
QByteArray velmiraProposal(const QString& dialplanName)
{
    json::Json proposal = readFixtureJson(QStringLiteral("assistant/proposal.json"));
    proposal["name"] = dialplanName.toStdString();
    return json::dump(proposal);
}

// An empty `sessionId` or `moduleType` is sent as null, while an empty `answer` stays an empty
// string. The keys without a parameter are sent too, as null, so each event has the same set of
// keys.
QByteArray velmiraEvent(int messageType, const QString& dialplanName, const QString& answer, const QString& sessionId,
                        const QString& moduleType)
{
    json::Json event = json::Json::object();
    event["messageType"] = messageType;
    event["sessionId"] = sessionId.isEmpty() ? json::Json(nullptr) : json::Json(sessionId.toStdString());
    event["answer"] = answer.toStdString();
    event["dialog"] = nullptr;
    event["dialplanName"] = dialplanName.toStdString();
    event["moduleType"] = moduleType.isEmpty() ? json::Json(nullptr) : json::Json(moduleType.toStdString());
    event["moduleName"] = nullptr;
    // The blank line is what ends an event in the event stream format; without it a reader would
    // go on collecting lines.
    return "data: " + json::dump(event) + "\n\n";
}

// Only the last event carries the session id. Its answer is the proposal as JSON text inside a
// JSON string, so a reader has to parse twice, first the event and then its "answer".
QByteArray velmiraStream(const QString& dialplanName, const QString& sessionId)
{
    return velmiraEvent(1, dialplanName, QStringLiteral("sent")) +
           velmiraEvent(2, dialplanName, QStringLiteral("receiving")) +
           velmiraEvent(3, dialplanName, QStringLiteral("module"), {}, QStringLiteral("Wait")) +
           velmiraEvent(10, dialplanName, QStringLiteral("timeout")) +
           velmiraEvent(4, dialplanName, QString::fromUtf8(velmiraProposal(dialplanName)), sessionId);
}

// Only exactly "fr" gives the French sentence; "fr-FR" and anything else give the English one.
QString velmiraSentence(const QString& language)
{
    return language == QLatin1String("fr") ? QStringLiteral("Ajoute une attente") : QStringLiteral("Add a wait");
}

namespace {

// The content of the part named "file" of a multipart body, or empty.
QByteArray filePart(const FakeRequest& request)
{
    const QByteArray contentType = request.header("Content-Type");
    const qsizetype at = contentType.indexOf("boundary=");
    if (!contentType.startsWith("multipart/form-data") || at < 0)
        return {};
    // 9 is the length of "boundary=". The rest of the header is taken as the boundary, so it has
    // to be the last parameter; surrounding quotes are stripped because the delimiters in the body
    // do not have them.
    QByteArray boundary = contentType.mid(at + 9).trimmed();
    if (boundary.startsWith('"') && boundary.endsWith('"'))
        boundary = boundary.mid(1, boundary.size() - 2);
    const QByteArray delimiter = "\r\n--" + boundary;
    // The first delimiter of a body has no line break before it. Putting one in front lets a
    // single pattern find all delimiters, and it keeps the break before the next delimiter out of
    // a part's content.
    const QByteArray body = "\r\n" + request.body;
    qsizetype start = body.indexOf(delimiter);
    while (start >= 0) {
        // Skips the line break after the delimiter, to where the part's headers start.
        const qsizetype headStart = start + delimiter.size() + 2;
        const qsizetype headEnd = body.indexOf("\r\n\r\n", headStart);
        const qsizetype end = body.indexOf(delimiter, headStart);
        // A part needs a blank line after its headers and a delimiter after its content. The
        // search also ends here after the closing delimiter, as no other follows it.
        if (headEnd < 0 || end < 0 || headEnd > end)
            return {};
        const QByteArray head = body.mid(headStart, headEnd - headStart);
        // The content starts 4 bytes after `headEnd`, past the blank line: with `headEnd` at 50
        // and `end` at 100 it is the 46 bytes from 54 on.
        if (QRegularExpression(QStringLiteral("name=\"file\"")).match(QString::fromUtf8(head)).hasMatch())
            return body.mid(headEnd + 4, end - headEnd - 4);
        // The delimiter that ends one part also opens the next.
        start = end;
    }
    return {};
}

// The milliseconds of a well-formed 16-bit PCM WAV, or -1.
qint64 wavMilliseconds(const QByteArray& wav)
{
    // Accepts only the plain 44-byte header with "data" right after the format block; a file with
    // further chunks between them gives -1. The size test comes first and keeps the fixed offsets
    // below within the buffer.
    if (wav.size() < 44 || !wav.startsWith("RIFF") || wav.mid(8, 8) != "WAVEfmt " || wav.mid(36, 4) != "data")
        return -1;
    const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(wav.constData() + at); };
    const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(wav.constData() + at); };
    const quint32 dataSize = u32(40);
    // Requires format 1 (PCM), data that fits in the bytes received, a RIFF size that covers it,
    // and a byte rate other than zero, since that is the divisor below. The sum is made in 64 bits
    // so that a huge data size cannot wrap around.
    if (u16(20) != 1 || qint64(dataSize) + 44 > wav.size() || u32(4) < 36 + dataSize || u32(28) == 0)
        return -1;
    // Data bytes over bytes per second, multiplied first to keep the fraction: 8000 bytes at 16000
    // per second are 500 ms. A recording without data gives 0, which still counts as valid.
    return qint64(dataSize) * 1000 / u32(28);
}

json::Json message(const QString& text)
{
    json::Json answer = json::Json::object();
    answer["message"] = text.toStdString();
    return answer;
}

} // namespace

void registerVelmiraRoutes(FakeOperator& server)
{
    server.apiRoute("POST", QStringLiteral("velmira/createOrUpdateDialplan"),
                    forSession([](FakeOperator& server, const FakeRequest& request, const FakeSession&) {
                        // Checked before the query and the body, so a request with several
                        // mistakes gets the 406.
                        if (request.header("Accept") != "text/event-stream")
                            return FakeResponse::error(406, QStringLiteral("Expected an event stream"));
                        const QUrlQuery query = request.queryItems();
                        // Fully decoded, because the name goes as plain text into the events and
                        // the proposal.
                        const QString name = query.queryItemValue(QStringLiteral("dialplanName"), QUrl::FullyDecoded);
                        if (query.queryItemValue(QStringLiteral("stream")) != QLatin1String("yes") ||
                            query.queryItemValue(QStringLiteral("forceChange")) != QLatin1String("yes") ||
                            query.queryItemValue(QStringLiteral("request")).isEmpty() || name.isEmpty())
                            return FakeResponse::error(400, QStringLiteral("Bad query"));
                        // jsonBody() throws when the body does not read as JSON; catching that
                        // here gives it the same answer as JSON of another kind.
                        try {
                            if (!request.jsonBody().is_object())
                                return FakeResponse::error(400, QStringLiteral("Expected the configuration object"));
                        } catch (const json::ReadError&) {
                            return FakeResponse::error(400, QStringLiteral("Expected the configuration object"));
                        }
                        // Derived from the requests the server lists for this path, so no counter
                        // of its own is needed here.
                        const QString sessionId =
                            QStringLiteral("session-%1").arg(server.requestsTo(request.path).size());
                        return FakeResponse::text(200, velmiraStream(name, sessionId), "text/event-stream");
                    }));
    server.apiRoute("GET", QStringLiteral("velmira/transcribeAudio"),
                    forSession([](FakeOperator&, const FakeRequest& request, const FakeSession&) {
                        const QString language = QString::fromUtf8(request.header("language"));
                        // filePart() returns no bytes when there is no usable part, and the size
                        // test of wavMilliseconds() turns that into -1, so a missing file and a
                        // bad recording share one check.
                        const qint64 ms = wavMilliseconds(filePart(request));
                        // The failure is not an HTTP error: the answer has the usual shape, with
                        // the error as JSON text inside "message".
                        if (ms < 0 || language.isEmpty())
                            return FakeResponse::json(message(QStringLiteral("{\"error\": \"invalid audio\"}")));
                        // For "en" and 500 ms the message is " Add a wait (500 ms)", with the
                        // leading space.
                        return FakeResponse::json(
                            message(QStringLiteral(" %1 (%2 ms)").arg(velmiraSentence(language)).arg(ms)));
                    }));
}

} // namespace halix::test
