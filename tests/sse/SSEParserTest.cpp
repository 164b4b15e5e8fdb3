#include "utils/SSEParser.h"
#include "support/ConsoleCapture.h"
#include "utils/SessionSecrets.h"

#include <gtest/gtest.h>

namespace halix {
namespace {

struct StreamCase
{
    const char* name;
    QByteArray stream;
    QStringList events; // the data of each delivered event
    QStringList console;
};

QStringList dataOf(const QList<SSEModel>& events)
{
    QStringList data;
    for (const auto& e : events)
        data << e.data;
    return data;
}

const QList<StreamCase>& cases()
{
    static const QList<StreamCase> all = {
        {"space after the colon is kept", "data: {\"a\":1}\n\n", {" {\"a\":1}\n"}, {}},
        {"no space after the colon", "data:x\n\n", {"x\n"}, {}},
        {"two data lines make one event", "data: one\ndata: two\n\n", {" one\n two\n"}, {}},
        {"comments and known fields ignored",
         ": keep-alive\nevent: update\nid: 7\nretry: 10\ndata: x\n\n",
         {" x\n"},
         {}},
        {"unknown field is reported and skipped", "foo: bar\ndata: x\n\n", {" x\n"}, {"SSEClient error 0 : foo: bar"}},
        {"field without colon is reported", "hello\n\n", {""}, {"SSEClient error 0 : hello"}},
        {"bare data adds nothing", "data\n\n", {""}, {}},
        {"empty data value adds a line feed", "data:\n\n", {"\n"}, {}},
        {"two empty lines deliver an empty event", "data: a\n\n\n", {" a\n", ""}, {}},
        {"keep-alive comments are no events", ": ping\n\n:\n\ndata: a\n\n: ping\r\n\r\n", {" a\n"}, {}},
        {"a field after a comment makes an event", ": ping\nevent: x\n\n", {""}, {}},
        {"last event without empty line is not delivered", "data: a\n\ndata: b\n", {" a\n"}, {}},
        {"CRLF line ends", "data: a\r\ndata: b\r\n\r\n", {" a\n b\n"}, {}},
        {"CR line ends", "data: a\rdata: b\r\r", {" a\n b\n"}, {}},
        {"mixed line ends", "data: a\r\n\ndata: b\r\r\ndata: c\n\r", {" a\n", " b\n", " c\n"}, {}},
        {"multi-byte characters", "data: é 😀 中\r\n\r\n", {QStringLiteral(" é 😀 中\n")}, {}},
        {"colon inside the value", "data: a:b: c\n\n", {" a:b: c\n"}, {}},
        // only the first unknown line of a stream is written; the others are counted
        {"data field name is exact", "datas: x\nDATA: y\n\n", {""}, {"SSEClient error 0 : datas: x"}},
    };
    return all;
}

void expectCase(const StreamCase& c, const QList<QByteArray>& chunks, const std::string& how)
{
    test::ConsoleCapture console;
    SSEParser parser;
    QList<SSEModel> events;
    for (const auto& chunk : chunks)
        events += parser.feed(chunk);
    EXPECT_FALSE(parser.malformed()) << c.name << how;
    EXPECT_EQ(dataOf(events), c.events) << c.name << how;
    EXPECT_EQ(console.lines(), c.console) << c.name << how;
}

TEST(SSEParser, WholeStream)
{
    for (const auto& c : cases())
        expectCase(c, {c.stream}, "");
}

TEST(SSEParser, StreamSplitAtEveryBytePosition)
{
    for (const auto& c : cases()) {
        for (qsizetype cut = 0; cut <= c.stream.size(); ++cut)
            expectCase(c, {c.stream.left(cut), c.stream.mid(cut)}, " cut at " + std::to_string(cut));
    }
}

TEST(SSEParser, StreamFedByteByByte)
{
    for (const auto& c : cases()) {
        QList<QByteArray> bytes;
        for (char b : c.stream)
            bytes << QByteArray(1, b);
        expectCase(c, bytes, " byte by byte");
    }
}

TEST(SSEParser, InvalidUtf8StopsReading)
{
    SSEParser parser;
    EXPECT_EQ(dataOf(parser.feed("data: a\n\n")), QStringList{" a\n"});
    EXPECT_TRUE(parser.feed("data: \xff\xfe\n\n").isEmpty());
    EXPECT_TRUE(parser.malformed());
    EXPECT_TRUE(parser.feed("data: b\n\n").isEmpty());
}

// A line that never ends, or an event whose data lines never stop, is cut off at its cap,
// fed in chunks as a stream would bring it.
TEST(SSEParser, OverlongLineOrEventStopsReading)
{
    struct Case
    {
        const char* name;
        QByteArray head;
        QByteArray chunk;
        qsizetype chunks;
        qsizetype cap;
    };
    const QByteArray line = "data: " + QByteArray(1000, 'x') + "\n";
    const QByteArray x64k(64 * 1024, 'x');
    const Case cases[] = {
        {"endless_line", {}, x64k, SSEParser::kMaxLineChars / x64k.size() + 2, SSEParser::kMaxLineChars},
        {"endless_comment", ": ", x64k, SSEParser::kMaxLineChars / x64k.size() + 2, SSEParser::kMaxLineChars},
        // A data line may grow to the event's cap, not further.
        {"endless_data_line", "data:", x64k, SSEParser::kMaxEventChars / x64k.size() + 2, SSEParser::kMaxEventChars},
        {"endless_event",
         {},
         line.repeated(64),
         SSEParser::kMaxEventChars / (64 * 1000) + 2,
         SSEParser::kMaxEventChars},
    };
    for (const Case& c : cases) {
        SSEParser parser;
        EXPECT_EQ(dataOf(parser.feed("data: a\n\n")), QStringList{" a\n"}) << c.name;
        parser.feed(c.head);
        qsizetype fed = 0;
        for (; fed < c.chunks && !parser.overflowed(); ++fed)
            EXPECT_TRUE(parser.feed(c.chunk).isEmpty()) << c.name;
        EXPECT_TRUE(parser.overflowed()) << c.name;
        EXPECT_GE(fed * c.chunk.size(), c.cap) << c.name << ": stopped before its cap";
        EXPECT_TRUE(parser.failure().contains(QString::number(c.cap))) << c.name;
        EXPECT_TRUE(parser.feed("\n\ndata: b\n\n").isEmpty()) << c.name;
    }
}

// A proposal of a few megabytes may come on one data line.
TEST(SSEParser, DataLineLongerThanTheLineCapIsOneEvent)
{
    SSEParser parser;
    const QByteArray value(3 * SSEParser::kMaxLineChars, 'x');
    QList<SSEModel> events = parser.feed("data:");
    for (qsizetype at = 0; at < value.size(); at += 64 * 1024)
        events += parser.feed(value.mid(at, 64 * 1024));
    events += parser.feed("\n\n");
    EXPECT_FALSE(parser.overflowed()) << parser.failure().toStdString();
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events.first().data, QString::fromLatin1(value + "\n"));
}

// The line with an unknown field is written once its event is complete, read with the event's
// data as one text: a live secret cut by a line break between them withholds the line and marks
// the event, whichever comes first; a line without one is written as it is.
TEST(SSEParser, UnknownLineIsReadWithItsEvent)
{
    // Halves too short to be found alone.
    const QString password = QStringLiteral("Qx7-pass-Word-9fZk2L");
    const int owner = 0;
    SessionSecrets::set(&owner, {password});
    struct Case
    {
        const char* name;
        QByteArray stream;
        bool withheld;
    };
    const Case cases[] = {
        {"secret_cut_before_the_line", "data: {\"answer\": \"key Qx7-pass-W\nord-9fZk2L\"}\n\n", true},
        {"secret_cut_after_the_line", "id: 1\nQx7-pass-W\ndata: ord-9fZk2L\n\n", true},
        {"no_secret", "data: {\"answer\": \"key Qx7-pa\nord-9fZk\"}\n\n", false},
    };
    for (const Case& c : cases) {
        test::ConsoleCapture console;
        SSEParser parser;
        const QList<SSEModel> events = parser.feed(c.stream);
        ASSERT_EQ(events.size(), 1) << c.name;
        EXPECT_EQ(events.first().withheld, c.withheld) << c.name;
        ASSERT_EQ(console.lines().size(), 1) << c.name;
        const QString line = console.lines().first();
        EXPECT_TRUE(line.startsWith(QStringLiteral("SSEClient error 0 : "))) << c.name;
        EXPECT_EQ(line.contains(QStringLiteral("withheld")), c.withheld) << c.name << " " << line.toStdString();
        EXPECT_FALSE(line.contains(QStringLiteral("Qx7-pass-W"))) << c.name;
        EXPECT_FALSE(line.contains(QStringLiteral("ord-9fZk2L"))) << c.name;
    }
    // Halves of a token long enough to be found alone are starred where they stand.
    {
        const QString token = QStringLiteral("2497fb0be64a464ef94d1850bb2a1de96fa1ec2bce98267c");
        SessionSecrets::set(&owner, {password, token});
        test::ConsoleCapture console;
        SSEParser parser;
        const QList<SSEModel> events = parser.feed("data: {\"answer\": \"key " + token.left(24).toUtf8() + "\n" +
                                                   token.mid(24).toUtf8() + "\"}\n\n");
        ASSERT_EQ(events.size(), 1);
        EXPECT_FALSE(events.first().withheld);
        EXPECT_EQ(console.lines(), QStringList{QStringLiteral("SSEClient error 0 : ****\"}")});
    }
    // A line whose event never completes is written when the stream ends.
    test::ConsoleCapture console;
    SSEParser parser;
    EXPECT_TRUE(parser.feed("data: x\nfoo: bar\n").isEmpty());
    EXPECT_TRUE(console.lines().isEmpty());
    parser.flush();
    EXPECT_EQ(console.lines(), QStringList{QStringLiteral("SSEClient error 0 : foo: bar")});
    SessionSecrets::set(&owner, {});
}

} // namespace
} // namespace halix
