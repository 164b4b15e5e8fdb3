#include "utils/SSEParser.h"
#include "support/ConsoleCapture.h"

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
        QByteArray chunk;
        qsizetype chunks;
    };
    const QByteArray line = "data: " + QByteArray(1000, 'x') + "\n";
    const Case cases[] = {
        {"endless_line", QByteArray(64 * 1024, 'x'), SSEParser::kMaxLineChars / (64 * 1024) + 2},
        {"endless_event", line.repeated(64), SSEParser::kMaxEventChars / (64 * 1000) + 2},
    };
    for (const Case& c : cases) {
        SSEParser parser;
        EXPECT_EQ(dataOf(parser.feed("data: a\n\n")), QStringList{" a\n"}) << c.name;
        for (qsizetype i = 0; i < c.chunks && !parser.overflowed(); ++i)
            EXPECT_TRUE(parser.feed(c.chunk).isEmpty()) << c.name;
        EXPECT_TRUE(parser.overflowed()) << c.name;
        EXPECT_TRUE(parser.feed("\n\ndata: b\n\n").isEmpty()) << c.name;
    }
}

} // namespace
} // namespace halix
