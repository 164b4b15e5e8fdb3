// The call detail record, its quality level, order, search parameters and table rows.
#include "constants/Theme.h"
#include "controllers/site/CallLogController.h"
#include "models/CallLog.h"
#include "models/CallLogSearchData.h"
#include "utils/CallLogTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace halix::test {
namespace {

using models::CallLog;
using models::CallLogs;
using models::CallLogSearchData;

// Parses test JSON held in a C string. The std::string_view is built without a length, so it ends
// at the first NUL; replies with a NUL inside are built as QByteArray instead.
json::Json parse(const char* text)
{
    return json::parse(std::string_view(text));
}

// The five keys a record cannot be read without: ReadFaultTest below leaves out each of callerid,
// destid, duration and billsec in turn, and gives a null datetime_call, and the read fails. The
// other keys may be absent, so tests start from this record and add what they need.
const char* kMinimal =
    R"({"datetime_call":"2026-03-17 15:42:07","callerid":"0612","destid":"201","duration":12,"billsec":7})";

// Builds a full record from kMinimal plus the figures given as a JSON object. A key present in
// both takes the value from `figures`, and "{}" leaves the minimal record as it is. The minimal
// text is parsed anew at each call, so no case sees the figures of another.
json::Json withFigures(const char* figures)
{
    json::Json record = parse(kMinimal);
    const json::Json extra = parse(figures);
    for (auto it = extra.begin(); it != extra.end(); ++it)
        record[it.key()] = it.value();
    return record;
}

// One set of figures and the level expected from it: 0 for good, 1 for medium, 2 for bad, the
// order that CallLogLevelTest checks for the labels.
struct QualityCase
{
    const char* name;
    const char* figures;
    int level;
};

class QualityTest : public testing::TestWithParam<QualityCase>
{
};

// The figures go through CallLog::fromJson rather than straight into the fields, so a key read
// into the wrong field would show here as a wrong level.
TEST_P(QualityTest, LevelFromTheFigures)
{
    EXPECT_EQ(CallLog::fromJson(withFigures(GetParam().figures)).getAlertLevel(), GetParam().level);
}

INSTANTIATE_TEST_SUITE_P(
    Figures, QualityTest,
    testing::Values(QualityCase{"AllMissing", "{}", 0},
                    QualityCase{"LossOfOnePercent", R"({"rxcount":100,"lostpacket":1})", 0},
                    QualityCase{"LossOfThreePercent", R"({"rxcount":100,"lostpacket":3})", 1},
                    QualityCase{"LossOfFourPercent", R"({"rxcount":100,"lostpacket":4})", 2},
                    QualityCase{"LossAboveAHundredIgnored", R"({"rxcount":100,"lostpacket":150})", 0},
                    QualityCase{"LossOfAHundredPercent", R"({"rxcount":100,"lostpacket":100})", 2},
                    QualityCase{"LossWithoutPackets", R"({"rxcount":0,"lostpacket":50})", 0},
                    QualityCase{"SentLoss", R"({"txcount":200,"rlp":5})", 1},
                    QualityCase{"JitterAtTwenty", R"({"rxjitter":0.020})", 0},
                    QualityCase{"JitterAboveTwenty", R"({"rxjitter":0.021})", 1},
                    QualityCase{"JitterAtThirtyFive", R"({"txjitter":0.035})", 1},
                    QualityCase{"JitterAboveThirtyFive", R"({"rxjitter":0.036})", 2},
                    QualityCase{"DelayAtFourHundred", R"({"maxrtt":0.4})", 1},
                    QualityCase{"DelayAboveFourHundred", R"({"maxrtt":0.401})", 2},
                    QualityCase{"DelayAtOneFifty", R"({"maxrtt":0.15})", 0},
                    QualityCase{"OneBadOutweighsMediums",
                                R"({"rxjitter":0.03,"txjitter":0.03,"maxrtt":0.2,"txcount":100,"rlp":10})", 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CallLogLevelTest, ColourAndLabelOfEachLevel)
{
    struct Case
    {
        int level;
        QColor color;
        const char* label;
    };
    // Levels outside 0 to 2, on either side, fall back to the no-data colour and label instead of
    // being clamped to the nearest level.
    const Case cases[] = {{0, QColor::fromRgba(0xC800B894), "shared.good_f"},
                          {1, kWarningColor, "shared.medium_f"},
                          {2, QColor::fromRgba(0xC8D63031), "shared.bad_f"},
                          {5, QColor::fromRgba(0xFF2D3436), "shared.no_data"},
                          {-1, QColor::fromRgba(0xFF2D3436), "shared.no_data"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Compared as 8-bit ARGB numbers: QColor's own equality also looks at the colour spec and
        // at 16-bit components, which may differ for the same visible colour.
        EXPECT_EQ(CallLog::getColor(c.level).rgba(), c.color.rgba());
        EXPECT_EQ(CallLog::getLabel(c.level), QString::fromLatin1(c.label));
    }
}

// A reply that must not be read, and where the reader has to place the fault: "[1].callerid" is
// the key callerid of the second element. The path is empty when the fault lies in the reply as a
// whole.
struct ReadFault
{
    const char* name;
    const char* reply;
    const char* path; // of the fault
};

class ReadFaultTest : public testing::TestWithParam<ReadFault>
{
};

// The two ways to read a reply: keeping its bytes, and freeing them as they are read.
using ReplyRead = QList<CallLog> (*)(const QByteArray&);
// The freeing reader is handed a deep copy made from pointer and length. Passing `reply` itself
// would share its buffer with the caller, and bytes with a second holder are left alone, so the
// freeing path would not be exercised.
const std::pair<const char*, ReplyRead> kReplyReads[] = {
    {"kept", &CallLogs::fromBytes},
    {"freed",
     [](const QByteArray& reply) { return CallLogs::fromBytesFreed(QByteArray(reply.constData(), reply.size())); }},
};

// Runs both readers on the same reply and expects the same fault path from each. ADD_FAILURE does
// not stop the test, so the second reader is still tried when the first one wrongly accepts the
// reply.
TEST_P(ReadFaultTest, OneBadElementFailsTheWholeReply)
{
    for (const auto& [how, read] : kReplyReads) {
        SCOPED_TRACE(how);
        try {
            // The result is dropped on purpose: the line after it is reached only when nothing was
            // thrown. An exception of another type is not caught here, and GoogleTest then reports
            // the test as failed.
            read(GetParam().reply);
            ADD_FAILURE() << "read";
        } catch (const json::ReadError& e) {
            EXPECT_EQ(e.path(), QString::fromLatin1(GetParam().path));
        }
    }
}

// A macro rather than a constant, because adjacent string literals join at compile time: it can
// stand in the middle of a longer literal, as in "[" GOOD ",3]". It is undefined again once the
// last test that uses it is done.
#define GOOD R"({"datetime_call":"2026-03-01 00:10:00","callerid":"1","destid":"2","duration":1,"billsec":1})"
// The cases with GOOD in front prove two things: a readable first call does not save the reply,
// and the index in the path counts from zero, so the second element is "[1]". A null in a required
// key fails as a missing one does. An optional figure may be absent, but when present it must have
// the right type: "9" as text is refused for rxcount. A lone object and an array without its
// closing bracket have no element to name, hence the empty path.
INSTANTIATE_TEST_SUITE_P(
    Faults, ReadFaultTest,
    testing::Values(
        ReadFault{"NoCallerId", "[" GOOD R"(,{"datetime_call":"x","destid":"2","duration":1,"billsec":1}])",
                  "[1].callerid"},
        ReadFault{"NullDate", R"([{"datetime_call":null,"callerid":"1","destid":"2","duration":1,"billsec":1}])",
                  "[0].datetime_call"},
        ReadFault{"NoDestination", R"([{"datetime_call":"x","callerid":"1","duration":1,"billsec":1}])", "[0].destid"},
        ReadFault{"NoDuration", R"([{"datetime_call":"x","callerid":"1","destid":"2","billsec":1}])", "[0].duration"},
        ReadFault{"TextDuration", R"([{"datetime_call":"x","callerid":"1","destid":"2","duration":"1","billsec":1}])",
                  "[0].duration"},
        ReadFault{"NoBillsec", R"([{"datetime_call":"x","callerid":"1","destid":"2","duration":1}])", "[0].billsec"},
        ReadFault{"NumberCaller", R"([{"datetime_call":"x","callerid":6,"destid":"2","duration":1,"billsec":1}])",
                  "[0].callerid"},
        ReadFault{"TextFigure",
                  "[" GOOD
                  R"(,{"datetime_call":"x","callerid":"1","destid":"2","duration":1,"billsec":1,"rxcount":"9"}])",
                  "[1].rxcount"},
        ReadFault{"NotAnObject", "[" GOOD ",3]", "[1]"}, ReadFault{"NotAnArray", GOOD, ""},
        ReadFault{"Malformed", "[" GOOD, ""}),
    [](const auto& info) { return std::string(info.param.name); });
// The reply reader takes nothing after the array, not even behind a NUL byte.
TEST(CallLogTest, TextAfterTheReplyIsRefused)
{
    // Held as a QByteArray so that the + operators below join byte arrays, which may carry a NUL.
    const QByteArray good = GOOD;
    // The explicit length 3 keeps the NUL; without it the constructor would stop at "[]" and the
    // reply would be a valid empty list. In the third reply a blank stands before the NUL, which
    // checks that blanks after the array are skipped and the fault is placed on the NUL. The last
    // one has no NUL, just a second array.
    const QByteArray replies[] = {
        QByteArray("[]\0", 3),
        "[" + good + "]" + QByteArray(1, '\0') + "[" + good + "]",
        "[" + good + "] " + QByteArray(1, '\0'),
        "[] []",
    };
    for (const auto& [how, read] : kReplyReads) {
        for (const QByteArray& reply : replies) {
            try {
                read(reply);
                ADD_FAILURE() << how << " read " << reply.toStdString();
            } catch (const json::ReadError& e) {
                // The array itself was read in full, so the fault belongs to no element.
                EXPECT_TRUE(e.path().isEmpty());
                EXPECT_TRUE(e.reason().startsWith(QStringLiteral("malformed JSON"))) << e.reason().toStdString();
                // The reason has to name the NUL's own offset: for "[]" followed by a NUL that is
                // byte 2. The reply without a NUL is checked for the start of the reason alone.
                if (const qsizetype nul = reply.indexOf('\0'); nul >= 0) {
                    EXPECT_EQ(e.reason(), QStringLiteral("malformed JSON: text after the value at byte %1").arg(nul))
                        << how;
                }
            }
        }
    }
}

// A reply read while its bytes are freed reads as the one kept, across many pages given back
// on the way; bytes that someone else still holds are left as they were.
TEST(CallLogTest, AReplyFreedAsItIsReadReadsAsTheOneKept)
{
    json::Json reply = json::Json::array();
    // The records differ in length and content, so that a text lost or shifted while bytes are
    // freed shows in the comparison: numbers spread by i * 7919 % 100000, a null caller name in
    // each third record, accented names in the rest, and an empty destination name in each
    // seventh.
    for (int i = 0; i < 12000; ++i) {
        json::Json c = parse(kMinimal);
        c["callerid"] = QStringLiteral("06%1").arg(i * 7919 % 100000).toStdString();
        c["callername"] =
            i % 3 ? json::Json(QStringLiteral("Émile %1").arg(i % 50).toStdString()) : json::Json(nullptr);
        c["destname"] = std::string(i % 7 == 0 ? 0 : 200, char('a' + i % 26)); // long texts across page ends
        c["status"] = i % 2 ? "answered" : "busy";
        reply.push_back(std::move(c));
    }
    const QByteArray bytes = json::dump(reply);
    // Guards the point of the test: the reply must exceed 3 MiB, which is over 700 pages of 4 KiB.
    // A smaller one might be read without much being given back on the way.
    ASSERT_GT(bytes.size(), 3 << 20);
    const QList<CallLog> kept = CallLogs::fromBytes(bytes);
    ASSERT_EQ(kept.size(), 12000);
    // A deep copy again, so that the reader is the sole holder of what it frees and `bytes` stays
    // intact for the steps below.
    EXPECT_EQ(CallLogs::fromBytesFreed(QByteArray(bytes.constData(), bytes.size())), kept);

    // The plain copy shares its buffer with `bytes`; detach() gives it one of its own, which
    // `other` then shares. The text kept in `before` has separate storage: comparing `other` with
    // `shared` would compare one buffer with itself and could not show a change.
    QByteArray shared = bytes;
    shared.detach();
    const QByteArray before(shared.constData(), shared.size());
    const QByteArray other = shared; // a second holder: nothing may be given back
    EXPECT_EQ(CallLogs::fromBytesFreed(shared), kept);
    EXPECT_EQ(other, before);
}

#undef GOOD

// The written order is the record's own, not that of the input: sip_trunk comes first in the text
// read and last in the text written, and the unknown key "extra" is dropped. The check relies on
// json::Json keeping keys in insertion order.
TEST(CallLogTest, ReadsAndWritesTheTwentyOneKeysInOrder)
{
    const json::Json in = parse(
        R"({"sip_trunk":"t1","datetime_call":"2026-03-17T15:42:07","datetime_answer":"2026-03-17 15:42:10","phonehangup":null,)"
        R"("callerid":"0612","callername":"Émile","destid":"201","destname":null,"status":"answered","duration":12.9,)"
        R"("billsec":7,"rxcount":100,"lostpacket":2,"rxjitter":0.01,"txcount":90,"rlp":1,"txjitter":0.02,"maxrtt":0.1,)"
        R"("sip_ip":"192.0.2.1","sip_from":"sip:a","sip_to":"sip:b","extra":1})");
    const CallLog log = CallLog::fromJson(in);
    // Durations are whole seconds with the fraction cut off, so 12.9 reads as 12 and not 13.
    EXPECT_EQ(log.callDuration, 12);
    EXPECT_EQ(log.callerName, QStringLiteral("Émile"));
    EXPECT_FALSE(log.hangupDate);
    const json::Json out = log.toJson();
    std::vector<std::string> keys;
    for (auto it = out.begin(); it != out.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "datetime_call", "datetime_answer", "phonehangup", "callerid", "callername", "destid",
                        "destname",      "status",          "duration",    "billsec",  "rxcount",    "lostpacket",
                        "rxjitter",      "txcount",         "rlp",         "txjitter", "maxrtt",     "sip_ip",
                        "sip_from",      "sip_to",          "sip_trunk"}));
    // The number types survive the writing: a duration goes out as an integer, while a packet
    // count goes out as a floating-point number, "100.0", although it came in as 100.
    EXPECT_EQ(json::dump(out["duration"]), "12");
    EXPECT_EQ(json::dump(out["rxcount"]), "100.0");
    // A missing text is written as null under its key, not left out, which is why the key list
    // above is complete although two of the values came in as null.
    EXPECT_TRUE(out["destname"].is_null());
    // Reading back what was written gives an equal record, so neither the cut duration nor the
    // dropped key leaves a difference behind.
    EXPECT_EQ(CallLog::fromJson(out), log);
}

// An empty text and a missing one stay apart, in both readers and when written back; copies of
// a record share their texts and compare equal to the texts they came from.
TEST(CallLogTest, EmptyAndMissingTextsStayApart)
{
    // callername is empty, destname is null and sip_trunk is absent: the first must count as
    // present, the other two as missing.
    const json::Json reply =
        parse(R"([{"datetime_call":"2026-03-17 15:42:07","callerid":"","destid":"201","duration":1,"billsec":1,)"
              R"("callername":"","destname":null,"status":"answered"}])");
    const CallLog fromTable = CallLogs::fromJson(reply).value(0);
    // The same checks run on the record from the JSON tree and on the one read from bytes, then
    // each is compared with the first.
    for (const CallLog& log : {fromTable, CallLogs::fromBytes(json::dump(reply)).value(0)}) {
        EXPECT_TRUE(log.callerName.has_value());
        // In Qt a null QString equals an empty one, so this line speaks for the text; has_value()
        // above is what tells empty from missing.
        EXPECT_EQ(log.callerName, QString());
        EXPECT_EQ(log.callerName.toOptional(), std::optional<QString>(QString()));
        EXPECT_FALSE(log.destinationName.has_value());
        EXPECT_EQ(log.destinationName, std::nullopt);
        EXPECT_EQ(log.destinationName.value_or(QStringLiteral("none")), QStringLiteral("none"));
        EXPECT_FALSE(log.sipTrunk);
        EXPECT_TRUE(log.callerID.isEmpty());
        EXPECT_EQ(log.status, QStringLiteral("answered"));
        // A text that is a prefix of the stored one must not match: the comparison has to take the
        // length into account.
        EXPECT_FALSE(log.status == QStringLiteral("answere"));
        EXPECT_EQ(log.destinationID, QStringLiteral("201"));
        const json::Json out = log.toJson();
        EXPECT_EQ(out["callername"], "");
        EXPECT_TRUE(out["destname"].is_null());
        EXPECT_EQ(log, fromTable);
        // Changing the copy must not reach `log`, although the two may share their text storage,
        // and a name that goes from empty to missing is enough to make the records unequal.
        CallLog changed = log;
        changed.callerName = std::nullopt;
        EXPECT_NE(changed, log);
        EXPECT_TRUE(log.callerName.has_value()); // the copy changed alone
    }
}

// The reply's streaming reader and the record's field table agree.
TEST(CallLogTest, TheReplyReaderMatchesTheFieldTable)
{
    // The input gathers what could drive the two readers apart: nested values under unknown keys
    // that must be skipped whole, a null figure, keys in another order, optional keys left out,
    // and a billsec of 2^64 - 1, beyond a signed 64-bit number. For that last value the test asks
    // for agreement between the readers, not for a given result.
    const json::Json reply = parse(
        R"([{"datetime_call":"2026-03-17 15:42:07","callerid":"0612","destid":"201","duration":12.9,"billsec":-3.7,)"
        R"("callername":null,"status":"busy","rxcount":100,"lostpacket":2.5,"maxrtt":null,"extra":{"a":[1,{"b":2}]},)"
        R"("more":[[],{}],"sip_trunk":"t"},)"
        R"({"destid":"2","callerid":"","datetime_call":"","billsec":18446744073709551615,"duration":0,"sip_ip":"é\u00e9"}])");
    const QList<CallLog> fromTable = CallLogs::fromJson(reply);
    // The bytes are dumped from the very tree that the field table read, so a difference in the
    // result comes from the readers and not from the input.
    const QList<CallLog> streamed = CallLogs::fromBytes(json::dump(reply));
    ASSERT_EQ(streamed.size(), 2);
    EXPECT_EQ(streamed, fromTable);
    // Fractions are cut towards zero: -3.7 becomes -3, where rounding down would give -4.
    EXPECT_EQ(streamed[0].billDuration, -3);
    EXPECT_EQ(streamed[1].sipIp, QStringLiteral("éé"));
    EXPECT_TRUE(CallLogs::fromBytes("[]").isEmpty());
}

TEST(CallLogTest, ComparesDateThenCallerThenDestination)
{
    struct Case
    {
        const char *date, *caller, *dest;
        int expected; // against 2026-03-17 10:00:00 / 0612 / 201
    };
    // Each row lets a later field pull the other way: 09:59:59 stays lower despite a greater
    // caller and destination, and caller 0613 stays higher despite destination 100. Destination
    // 2010 comes after 201, since a text sorts after its own prefix.
    const Case cases[] = {{"2026-03-17 10:00:00", "0612", "201", 0},  {"2026-03-17 10:00:01", "0612", "201", 1},
                          {"2026-03-17 09:59:59", "0700", "999", -1}, {"2026-03-17 10:00:00", "0613", "100", 1},
                          {"2026-03-17 10:00:00", "0612", "200", -1}, {"2026-03-17 10:00:00", "0612", "2010", 1}};
    CallLog base = CallLog::fromJson(parse(kMinimal));
    base.callDate = QStringLiteral("2026-03-17 10:00:00");
    base.callerID = QStringLiteral("0612");
    base.destinationID = QStringLiteral("201");
    for (const Case& c : cases) {
        CallLog other = base;
        other.callDate = QString::fromLatin1(c.date);
        other.callerID = QString::fromLatin1(c.caller);
        other.destinationID = QString::fromLatin1(c.dest);
        // The result must be exactly -1, 0 or 1, not just of the right sign, and swapping the two
        // sides must negate it. A sort relies on that symmetry.
        EXPECT_EQ(other.compareTo(base), c.expected) << c.date << " " << c.caller << " " << c.dest;
        EXPECT_EQ(base.compareTo(other), -c.expected);
    }
}

// The date-times are held compactly when they have the usual form: every form reads and writes
// back as it came, and orders as its text does, the usual forms among the others.
TEST(CallLogTest, DateTimesOfEveryFormKeepTheirTextAndOrder)
{
    // Near misses of the usual form matter most. "2026-03-17 10:00:0é" and "2026-03-17/10:00:00"
    // have its 19 characters but a wrong one among them, and "9999-99-99 99:99:99" has digits in
    // the right places without being a date. The texts must stay distinct, because the pair check
    // below expects equality on the diagonal alone.
    const QStringList texts = {
        QStringLiteral("2026-03-17 10:00:00"),
        QStringLiteral("2026-03-17T10:00:00"),
        QStringLiteral("2026-03-17 09:59:59"),
        QStringLiteral("2026-03-16T23:59:59"),
        QStringLiteral("2026-03-17 10:00:00.250"),
        QStringLiteral("2026-03-17T10:00:00Z"),
        QStringLiteral("2026-03-17 9:00:00"),
        QStringLiteral("2026-03-17 10:00:0é"),
        QStringLiteral("0000-00-00 00:00:00"),
        QStringLiteral("9999-99-99 99:99:99"),
        QStringLiteral("2026-03-17/10:00:00"),
        QStringLiteral("junk"),
        QString(),
    };
    QList<CallLog> logs;
    for (const QString& text : texts) {
        json::Json record = parse(kMinimal);
        // The same text goes into a required date and an optional one, so both kinds of field are
        // checked for each form.
        record["datetime_call"] = text.toStdString();
        record["phonehangup"] = text.toStdString();
        const QByteArray bytes = json::dump(json::Json::array({record}));
        const CallLog streamed = CallLogs::fromBytes(bytes).value(0);
        EXPECT_EQ(streamed, CallLog::fromJson(record)) << text.toStdString();
        EXPECT_EQ(streamed.callDate.text(), text);
        EXPECT_EQ(streamed.hangupDate.value_or(models::DateTimeText()).text(), text);
        const json::Json written = streamed.toJson();
        EXPECT_EQ(written["datetime_call"], record["datetime_call"]) << text.toStdString();
        EXPECT_EQ(written["phonehangup"], record["phonehangup"]) << text.toStdString();
        // json::writeBytes is a second way out besides toJson; its bytes are parsed again and must
        // hold the same date text.
        EXPECT_EQ(json::parse(json::writeBytes(streamed))["datetime_call"], record["datetime_call"]);
        logs.append(streamed);
    }
    for (qsizetype i = 0; i < logs.size(); ++i) {
        for (qsizetype j = 0; j < logs.size(); ++j) {
            // QString::compare promises a sign, not a size, so it is reduced to -1, 0 or 1 before
            // it is compared with compareTo.
            const int byText = QString::compare(texts[i], texts[j]);
            EXPECT_EQ(logs[i].compareTo(logs[j]), byText < 0   ? -1
                                                  : byText > 0 ? 1
                                                               : 0)
                << texts[i].toStdString() << " / " << texts[j].toStdString();
            // Two spellings of one moment are different calls: "2026-03-17 10:00:00" and
            // "2026-03-17T10:00:00" must not compare equal, and the blank sorts before the T.
            EXPECT_EQ(logs[i] == logs[j], i == j) << texts[i].toStdString() << " / " << texts[j].toStdString();
        }
    }
}

// `now` is passed in, so the result does not depend on the day the test runs: 17 March at 15:42
// gives a range from 1 March at 00:00 up to that same moment.
TEST(CallLogSearchDataTest, DefaultRunsFromTheFirstOfTheMonthAtMidnight)
{
    const QDateTime now(QDate(2026, 3, 17), QTime(15, 42, 7, 250));
    const CallLogSearchData d = CallLogSearchData::Default(now);
    EXPECT_EQ(d.from, QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
    EXPECT_EQ(d.to, now);
    EXPECT_FALSE(d.filter);
    EXPECT_EQ(d.limit, 50);

    // std::nullopt for the start keeps the old one. The end of a day is its last millisecond,
    // 23:59:59.999, so calls late on the chosen day stay within the range.
    const CallLogSearchData changed = d.copyWith(std::nullopt, CallLogSearchData::endOfDay(QDate(2026, 3, 18)),
                                                 std::optional<QString>(QStringLiteral("06")), 200);
    EXPECT_EQ(changed.from, d.from);
    EXPECT_EQ(changed.to, QDateTime(QDate(2026, 3, 18), QTime(23, 59, 59, 999)));
    EXPECT_EQ(changed.filter, QStringLiteral("06"));
    EXPECT_EQ(changed.limit, 200);
    // An empty std::optional<QString> handed over as the filter is a value in its own right: it
    // clears the filter.
    EXPECT_FALSE(changed.copyWith(std::nullopt, std::nullopt, std::optional<QString>()).filter);
}

struct PathCase
{
    const char* name;
    std::optional<QString> filter;
    const char* tail; // after "&limit=50"
};

class QueryPathTest : public testing::TestWithParam<PathCase>
{
};

// Compares the complete path, so the order of the parameters is fixed too. The limit is not set
// here: 50 is the default of the search data.
TEST_P(QueryPathTest, ExactPath)
{
    CallLogSearchData d;
    d.from = CallLogSearchData::startOfDay(QDate(2025, 3, 1));
    d.to = CallLogSearchData::endOfDay(QDate(2025, 3, 17));
    d.filter = GetParam().filter;
    EXPECT_EQ(
        CallLogController::queryPath(d),
        QStringLiteral("pbx/getCdr?extended=true&from=2025-03-01T00:00:00.000Z&to=2025-03-17T23:59:59.999Z&limit=50") +
            QString::fromLatin1(GetParam().tail));
}

// An empty filter counts as none and adds no parameter. In the others, characters with a meaning
// in a query must be escaped, or "a&b=c#d" would end the filter at the &, and a bare + could be
// read as a blank. Escapes work on UTF-8 bytes, so é takes two: %C3%A9.
INSTANTIATE_TEST_SUITE_P(Filters, QueryPathTest,
                         testing::Values(PathCase{"None", std::nullopt, ""}, PathCase{"Empty", QString(), ""},
                                         PathCase{"Digits", QStringLiteral("0612"), "&filter=0612"},
                                         PathCase{"Delimiters", QStringLiteral("a&b=c#d"), "&filter=a%26b%3Dc%23d"},
                                         PathCase{"PlusAndBlanks", QStringLiteral("+33 6 12"),
                                                  "&filter=%2B33%206%2012"},
                                         PathCase{"Accent", QStringLiteral("é"), "&filter=%C3%A9"},
                                         PathCase{"Percent", QStringLiteral("100%"), "&filter=100%25"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QueryPathTest, KeepsTheTimeOfDayAndTheLimit)
{
    CallLogSearchData d;
    d.from = QDateTime(QDate(2025, 3, 1), QTime(15, 42, 7, 250));
    d.to = d.from;
    d.limit = 2000;
    EXPECT_EQ(CallLogController::queryPath(d),
              QStringLiteral(
                  "pbx/getCdr?extended=true&from=2025-03-01T15:42:07.250Z&to=2025-03-01T15:42:07.250Z&limit=2000"));
}

// ---- table texts ---------------------------------------------------------------------

struct CallLogDateCase
{
    const char* name;
    const char* dateTime;
    const char* date;       // "DD/MM/YYYY"
    const char* searchDate; // "DD/MM/YYYY - HH:MM:SS"
    const char* time;       // "HH:MM:SS"
};

class CallLogDateTextTest : public testing::TestWithParam<CallLogDateCase>
{
};

// Goes through the text functions one by one. The final check works both ways: a date value equals
// the lowest qint64 exactly when the expected date text is empty, so a readable date must not
// yield that value either.
TEST_P(CallLogDateTextTest, DateAndTimeTexts)
{
    const CallLogDateCase& c = GetParam();
    const QString at = QString::fromLatin1(c.dateTime);
    EXPECT_EQ(CallLogTexts::dateTextOf(at), QString::fromLatin1(c.date));
    EXPECT_EQ(CallLogTexts::dateSearchTextOf(at), QString::fromLatin1(c.searchDate));
    // The table's date value makes the same search text from its number alone.
    EXPECT_EQ(CallLogTexts::dateSearchTextOfValue(CallLogTexts::dateValueOf(at)), QString::fromLatin1(c.searchDate));
    EXPECT_EQ(CallLogTexts::timeTextOf(at), QString::fromLatin1(c.time));
    // A date that does not read sorts first.
    EXPECT_EQ(CallLogTexts::dateValueOf(at) == std::numeric_limits<qint64>::min(), *c.date == '\0');
}

// The fraction and the zone are accepted but do not show in the texts, and Z does not move the
// hour. 30 February has the right form yet is refused as a date, and so is the day-first form that
// the table itself displays.
INSTANTIATE_TEST_SUITE_P(
    Dates, CallLogDateTextTest,
    testing::Values(
        CallLogDateCase{"space", "2026-03-07 08:05:09", "07/03/2026", "07/03/2026 - 08:05:09", "08:05:09"},
        CallLogDateCase{"t_and_zone", "2026-03-07T08:05:09Z", "07/03/2026", "07/03/2026 - 08:05:09", "08:05:09"},
        CallLogDateCase{"fraction", "2025-12-31 23:59:59.250", "31/12/2025", "31/12/2025 - 23:59:59", "23:59:59"},
        CallLogDateCase{"no_such_day", "2026-02-30 10:00:00", "", "", ""},
        CallLogDateCase{"other_format", "07/03/2026", "", "", ""}, CallLogDateCase{"empty", "", "", "", ""}),
    [](const testing::TestParamInfo<CallLogDateCase>& info) { return std::string(info.param.name); });

TEST(CallLogTextsTest, DateValuesFollowTheCalendarAcrossAYear)
{
    // Neighbours must be strictly apart, so the value has to be finer than a second: 23:59:59
    // comes before 23:59:59.250. The first pairs would also sort wrongly as day-first texts, where
    // 15/02/2025 and 31/12/2025 come after 01/01/2026.
    const QStringList ordered{"2025-02-15 12:00:00", "2025-12-31 23:59:59", "2025-12-31 23:59:59.250",
                              "2026-01-01 00:00:00", "2026-01-02T08:00:00"};
    for (qsizetype i = 1; i < ordered.size(); ++i)
        EXPECT_LT(CallLogTexts::dateValueOf(ordered[i - 1]), CallLogTexts::dateValueOf(ordered[i])) << i;
    EXPECT_LT(CallLogTexts::dateValueOf(QStringLiteral("junk")), CallLogTexts::dateValueOf(ordered.first()));
    EXPECT_EQ(CallLogTexts::timeTextOf(std::nullopt), QString());
}

TEST(CallLogTextsTest, PartyIsAnonymousOrNameAndNumber)
{
    const QString anonymous = QStringLiteral("Anonymous");
    EXPECT_EQ(CallLogTexts::partyText(QStringLiteral("Émile"), QStringLiteral("0612"), anonymous),
              QStringLiteral("Émile <0612>"));
    // A missing name leaves the blank in front of the number; the text is not trimmed.
    EXPECT_EQ(CallLogTexts::partyText(std::nullopt, QStringLiteral("201"), anonymous), QStringLiteral(" <201>"));
    // The number "0" marks an anonymous party and wins over a name that came with it.
    EXPECT_EQ(CallLogTexts::partyText(QStringLiteral("Émile"), QStringLiteral("0"), anonymous), anonymous);
}

} // namespace
} // namespace halix::test
