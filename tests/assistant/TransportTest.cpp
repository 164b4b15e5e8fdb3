/*
 * Checks the exchange between the assistant and its server, from numeric event codes and JSON keys
 * up to whole HTTP requests. The plain tests call the conversions and the URL builder directly and
 * need no server. The fixture tests send through a scripted server, then compare the request it
 * logged, the console and the status with what is expected. Single events are also passed straight
 * to handleEvent and processDialplan, so that one event can be judged without a stream around it.
 * Speech to text runs as a task whose result or exception text is compared.
 */
#include "assistant/AssistantFixture.h"

#include "controllers/LanguageController.h"
#include "i18n/Translation.h"
#include "models/velmira/VelmiraDialplanResponseType.h"
#include "support/EnglishTable.h"

#include <QUrlQuery>

namespace halix::test {

using Type = VelmiraDialplanResponseType;

// The known codes are 1 to 4, 10 and 11. The cases 0, 5, 9 and 12 sit right beside those ranges,
// so a range widened by one at either end fails here. Whatever lies outside, negatives included,
// reads as AllLLMsOutOfOrder and raises no error.
TEST(VelmiraResponseType, FromCodeTable)
{
    const std::vector<std::pair<int, Type>> cases{
        {1, Type::SendToLLM},          {2, Type::ReceivingResponse},       {3, Type::CreateOrEditModule},
        {4, Type::DialplanCreationDone}, {10, Type::TimeoutChangingLLM},   {11, Type::DialplanGenerationRetry},
        {0, Type::AllLLMsOutOfOrder},  {-1, Type::AllLLMsOutOfOrder},      {5, Type::AllLLMsOutOfOrder},
        {9, Type::AllLLMsOutOfOrder},  {12, Type::AllLLMsOutOfOrder},
    };
    for (const auto& [code, type] : cases)
        EXPECT_EQ(VelmiraDialplanResponseTypeExtension::fromCode(code), type) << code;
}

TEST(VelmiraResponse, ReadsAndWritesAllKeys)
{
    // A fractional messageType is cut, not rounded: 3.7 gives 3, where rounding would give 4. The
    // keys left out of this text, such as sessionId, must come back as empty optionals.
    const auto read = VelmiraDialplanResponse::fromJson(json::parse(
        std::string_view(R"({"messageType": 3.7, "answer": "a", "dialplanName": "D", "moduleType": "Wait"})")));
    EXPECT_EQ(read.messageType, 3);
    EXPECT_EQ(read.moduleType, QStringLiteral("Wait"));
    EXPECT_FALSE(read.sessionId);
    // The comparison is on the whole string, so it fixes the key order as well, and it requires
    // empty optionals to be written as null instead of being dropped.
    EXPECT_EQ(json::dump(read.toJson()),
              R"({"messageType":3,"sessionId":null,"answer":"a","dialog":null,"dialplanName":"D","moduleType":"Wait","moduleName":null})");
    // Writing turned absent keys into null, so this holds only if the reader treats null and
    // absent alike.
    EXPECT_EQ(VelmiraDialplanResponse::fromJson(read.toJson()), read);
}

// Together the texts show that messageType, answer and dialplanName are required and that their
// JSON types are strict: the string "4" is not converted to a number, nor the number 1 to a
// string. A top-level array is refused too.
TEST(VelmiraResponse, RefusesMalformedEvents)
{
    for (const char* text : {R"([])", R"({"answer": "a", "dialplanName": "D"})",
                             R"({"messageType": "4", "answer": "a", "dialplanName": "D"})",
                             R"({"messageType": 4, "dialplanName": "D"})", R"({"messageType": 4, "answer": "a"})",
                             R"({"messageType": 4, "answer": 1, "dialplanName": "D"})"})
        EXPECT_THROW(VelmiraDialplanResponse::fromJson(json::parse(std::string_view(text))), json::ReadError) << text;
}

TEST(VelmiraUrl, QueryValuesArriveWhole)
{
    // The base already carries a path, and the endpoint has to be appended to /api/v1 instead of
    // replacing it.
    const QUrl base(QStringLiteral("https://api.demo.local/api/v1"));
    struct Case
    {
        QString request;
        std::optional<QString> session;
        // Kept apart from the session value because an empty id counts as no id: both nullopt and
        // an empty string must leave the parameter out.
        bool sessionSent;
    };
    // The values contain the characters that structure a query. If the third request went in
    // unescaped, its "&sessionID=" part would count as a second sessionID and the size check below
    // would see 2 instead of 1.
    const std::vector<Case> cases{
        {QStringLiteral("ajoute une attente"), std::nullopt, false},
        {QStringLiteral("a & b # c + d é"), QString(), false},
        {QStringLiteral("x=1&sessionID=evil"), QStringLiteral("s 1+&"), true},
    };
    for (const Case& c : cases) {
        const QUrl url = AIController::requestUrl(base, c.request, c.session, QStringLiteral("Dial & Plan"));
        EXPECT_EQ(url.path(), QStringLiteral("/api/v1/velmira/createOrUpdateDialplan"));
        // The query is taken in encoded form so that QUrlQuery splits at real separators only.
        // Decoding first would cut "Dial & Plan" in two at its ampersand.
        const QUrlQuery query(url.query(QUrl::FullyEncoded));
        EXPECT_EQ(query.queryItemValue(QStringLiteral("request"), QUrl::FullyDecoded), c.request);
        EXPECT_EQ(query.allQueryItemValues(QStringLiteral("sessionID"), QUrl::FullyDecoded).size(), c.sessionSent ? 1 : 0);
        if (c.sessionSent) {
            EXPECT_EQ(query.queryItemValue(QStringLiteral("sessionID"), QUrl::FullyDecoded), *c.session);
        }
        EXPECT_EQ(query.queryItemValue(QStringLiteral("dialplanName"), QUrl::FullyDecoded), QStringLiteral("Dial & Plan"));
        const QString raw = url.query(QUrl::FullyEncoded);
        // The order of the parameters is fixed at both ends: stream and request come first,
        // forceChange last.
        EXPECT_TRUE(raw.startsWith(QStringLiteral("stream=yes&request="))) << raw.toStdString();
        EXPECT_TRUE(raw.endsWith(QStringLiteral("&forceChange=yes"))) << raw.toStdString();
        // Form decoders read a bare plus as a blank, so blanks and pluses both have to travel as
        // percent escapes.
        EXPECT_FALSE(raw.contains(QLatin1Char('+')) || raw.contains(QLatin1Char('#')));
    }
}

// The request body is the account document with its passwords emptied. Emptying must happen on
// what is sent and not in the store, and must leave the rest, here the dialplans, as it was.
TEST_F(AssistantTest, RequestArrivesWholeWithBearerAcceptAndBlankSecrets)
{
    const QString request = QStringLiteral("Accueil & nuit #2 + répondeur");
    // Taken before sending, so that the comparison at the end does not depend on what the arriving
    // proposal does to the document.
    const json::Json dialplansBefore = json::parse(document().toBytes())["dialPlans"];
    send(request);
    // Proposition mode begins once the answer has been handled, so by then the request is in the
    // server's log.
    ASSERT_TRUE(waitUntil([&] { return status().dialplanPropositionMode; }));
    const auto sent = server.lastRequestTo(streamPath());
    ASSERT_TRUE(sent);
    const QUrlQuery query(QString::fromLatin1(sent->query));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("request"), QUrl::FullyDecoded), request);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("dialplanName"), QUrl::FullyDecoded), QStringLiteral("DialPlan1"));
    // A new conversation has no id yet, and the parameter is then missing altogether, not sent
    // empty.
    EXPECT_FALSE(query.hasQueryItem(QStringLiteral("sessionID")));
    EXPECT_TRUE(sent->bearerToken().size() > 0);
    EXPECT_EQ(sent->header("Accept"), "text/event-stream");

    const auto body = models::AccountConfig::fromBytes(sent->body);
    const auto& kept = document();
    ASSERT_FALSE(kept.users.allUsers.isEmpty());
    // At least one stored user must have a password. Otherwise the empty passwords in the body
    // would prove nothing, and this also shows that sending did not empty the store.
    bool storeHasSecret = false;
    for (const auto& user : kept.users.allUsers)
        storeHasSecret |= !user.userPassword.isEmpty();
    EXPECT_TRUE(storeHasSecret);
    for (const auto& user : body.users.allUsers) {
        EXPECT_TRUE(user.userPassword.isEmpty());
        EXPECT_TRUE(user.voicemailPswd.isEmpty());
    }
    for (const auto& device : body.devices.allDevices)
        EXPECT_TRUE(device.password.isEmpty());
    for (const auto& room : body.hotelRoom.allRooms)
        EXPECT_TRUE(room.pass.isEmpty());
    for (const auto& group : body.groups.allGroups)
        EXPECT_TRUE(group.emailPass.isEmpty());
    EXPECT_TRUE(body.globalConfig.voicemailPassword.isEmpty());
    // Compared as parsed JSON, so formatting does not matter but a changed value does.
    EXPECT_EQ(json::parse(sent->body)["dialPlans"], dialplansBefore);
    // The full text of the proposal must not be echoed to the console as event data.
    EXPECT_FALSE(console.contains(QStringLiteral("Event data Data: ") + QString::fromUtf8(velmiraProposal("DialPlan1"))));
}

TEST_F(AssistantTest, EventEffectsTable)
{
    // Set up before the lookups below, so that the expected texts and the ones the controller
    // shows come from the same table.
    EnglishTable english;
    const QString wait = getTranslation(QStringLiteral("velmira.module_treatment")) + QLatin1Char(' ') +
                         getTranslation(QStringLiteral("dialplans.modules.wait"));
    const QString timeout = getTranslation(QStringLiteral("velmira.timeout_changing_llm"));
    const QString outOfOrder = getTranslation(QStringLiteral("velmira.out_of_order"));
    struct Case
    {
        int code;
        QString moduleType;
        // Without a value the event must leave the displayed text alone.
        std::optional<QString> shown;
    };
    // Code 3 shows a text only when it names a module, composed as the treatment phrase, a blank
    // and the module's translated name. Code 11 shares the timeout text of code 10, and unknown
    // codes such as 5 show the same text as code 0.
    const std::vector<Case> cases{
        {1, {}, std::nullopt},          {2, {}, std::nullopt},          {3, QStringLiteral("Wait"), wait},
        {3, {}, std::nullopt},          {10, {}, timeout},              {11, {}, timeout},
        {0, {}, outOfOrder},            {5, {}, outOfOrder},            {9, {}, outOfOrder},
        {12, {}, outOfOrder},
    };
    for (const Case& c : cases) {
        // A marker text is set before each event; without it, an event that does nothing would be
        // checked against the text left by the previous case.
        velmira().progressText(QStringLiteral("before"));
        QByteArray data = velmiraEvent(c.code, QStringLiteral("DialPlan1"), QStringLiteral("x"), {}, c.moduleType);
        // Strips the six characters of "data: " and the closing line breaks, because handleEvent
        // takes the payload and not the stream framing.
        data = data.mid(6).trimmed();
        AIController::handleEvent(container, QString::fromUtf8(data), QStringLiteral("DialPlan1"));
        EXPECT_EQ(status().displayText, c.shown.value_or(QStringLiteral("before"))) << c.code;
    }
    // Malformed payloads must be swallowed without an exception and without a visible change. The
    // last one has code 10 but lacks the other required keys, so acting on the code alone would
    // show the timeout text.
    for (const char* bad : {"not json", "[1]", R"({"messageType": 10})"}) {
        velmira().progressText(QStringLiteral("before"));
        AIController::handleEvent(container, QString::fromLatin1(bad), QStringLiteral("DialPlan1"));
        EXPECT_EQ(status().displayText, QStringLiteral("before")) << bad;
    }
}

TEST_F(AssistantTest, ForeignOrStartlessProposalIsIgnored)
{
    const auto before = selection().selectedDialplan();
    // The proposal without its first module; such a plan has no start and cannot be taken over.
    json::Json startless = json::parse(velmiraProposal(QStringLiteral("DialPlan1")));
    startless["modules"].erase(0);
    // In turn: event and plan both belong to another dialplan, the event names the right one but
    // the plan inside does not, the start is missing, and the answer is not JSON. The name is
    // therefore checked both on the event and inside the answer.
    const std::vector<std::pair<QString, QString>> cases{
        {QStringLiteral("DialPlan2"), QString::fromUtf8(velmiraProposal(QStringLiteral("DialPlan2")))},
        {QStringLiteral("DialPlan1"), QString::fromUtf8(velmiraProposal(QStringLiteral("DialPlan2")))},
        {QStringLiteral("DialPlan1"), QString::fromUtf8(json::dump(startless))},
        {QStringLiteral("DialPlan1"), QStringLiteral("{broken")},
    };
    for (const auto& [name, answer] : cases) {
        VelmiraDialplanResponse event;
        // Code 4 is DialplanCreationDone, so the event type cannot be the reason why the proposal
        // is ignored.
        event.messageType = 4;
        event.answer = answer;
        event.dialplanName = name;
        velmira().processDialplan(event, QStringLiteral("DialPlan1"));
        EXPECT_FALSE(status().dialplanPropositionMode) << answer.toStdString();
        EXPECT_EQ(selection().selectedDialplan(), before);
    }
}

TEST_F(AssistantTest, SpeechToTextOutcomes)
{
    QFile wav(wavPath());
    {
        WavFileWriter writer;
        ASSERT_TRUE(writer.open(wavPath(), 16000, 1, 16));
        // At 16000 samples a second, mono with 2 bytes each, a second takes 32000 bytes. These
        // 16000 bytes are thus the 500 ms in the expected answer.
        writer.append(QByteArray(16000, '\0'));
        ASSERT_TRUE(writer.finalise());
    }
    EXPECT_EQ(runTask(ai().speechToText(wavPath())), QStringLiteral(" %1 (500 ms)").arg(velmiraSentence(QStringLiteral("fr"))));
    // Transcriptions go out as GET, so scripted answers for this path have to be registered under
    // that method.
    EXPECT_EQ(server.lastRequestTo(transcribePath())->method, "GET");

    const QString bad = tempDir.filePath(QStringLiteral("bad.wav"));
    QFile badFile(bad);
    ASSERT_TRUE(badFile.open(QIODevice::WriteOnly));
    badFile.write("not a wav");
    badFile.close();
    try {
        runTask(ai().speechToText(bad));
        // Marks the test as failed if no exception comes; without it a wrongly successful call
        // would pass unnoticed.
        ADD_FAILURE() << "no failure";
    } catch (const std::exception& e) {
        // For this file the exception text is a JSON error object, without the "SpeechToText
        // error:" prefix of the failures below.
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("{\"error"))) << e.what();
    }

    struct Case
    {
        FakeResponse response;
        QString failure;
    };
    // Three stages of reading the answer can fail, each with its own text: the HTTP status, the
    // JSON parsing and the lookup of the message.
    const std::vector<Case> cases{
        {FakeResponse::text(500, "oops"), QStringLiteral("SpeechToText error: 500 Internal Server Error")},
        {FakeResponse::text(200, "plain"), QStringLiteral("SpeechToText error: the answer is not JSON")},
        {FakeResponse::json(json::Json::object()), QStringLiteral("SpeechToText error: the answer has no message")},
    };
    for (const Case& c : cases) {
        server.respondOnce("GET", transcribePath(), c.response);
        try {
            runTask(ai().speechToText(wavPath()));
            ADD_FAILURE() << c.failure.toStdString();
        } catch (const std::exception& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), c.failure);
        }
    }
    EXPECT_TRUE(console.contains(QStringLiteral("SpeechToText error: 500 Internal Server Error")));
}

TEST_F(AssistantTest, SpeechToTextLanguage)
{
    {
        WavFileWriter writer;
        // A file with a header and no samples is enough here, since only the language header of
        // the request is looked at.
        ASSERT_TRUE(writer.open(wavPath(), 16000, 1, 16));
        ASSERT_TRUE(writer.finalise());
    }
    auto& language = container.get(languageControllerProvider);
    auto keep = language.listen([] {});
    language.setValue(QStringLiteral("de"));
    runTask(ai().speechToText(wavPath()));
    EXPECT_EQ(server.lastRequestTo(transcribePath())->header("language"), "de");

    // While loading: "fr".
    state::AsyncValue<QString> loading;
    loading.loading = true;
    // This replaces the "de" set above with a state that holds no value, so "fr" comes from the
    // fallback.
    language.set(loading);
    runTask(ai().speechToText(wavPath()));
    EXPECT_EQ(server.lastRequestTo(transcribePath())->header("language"), "fr");

    state::AsyncValue<QString> failed;
    failed.error = QStringLiteral("language broken");
    language.set(failed);
    // Counted beforehand so that the last check can show that a failed language state stops the
    // call before a request goes out, instead of falling back to "fr".
    const int before = int(server.requestsTo(transcribePath()).size());
    EXPECT_THROW(runTask(ai().speechToText(wavPath())), std::runtime_error);
    EXPECT_EQ(server.requestsTo(transcribePath()).size(), before);
}

} // namespace halix::test
