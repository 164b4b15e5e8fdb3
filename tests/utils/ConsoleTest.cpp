#include "utils/Console.h"
#include "support/ConsoleCapture.h"

#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

namespace halix {
namespace {

Q_LOGGING_CATEGORY(lcOther, "halix.other")

const QString kLine = QStringLiteral("Erreur lors de login() : Réponse 401 \"Unauthorized\"");

// What a raw message handler installed by the test receives.
QStringList& rawReceived()
{
    static QStringList received;
    return received;
}

void rawHandler(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    rawReceived().append(QString::fromLatin1(context.category ? context.category : "") + QLatin1Char('|') + message);
}

// The console's lines reach the innermost capture as written (no category prefix); other
// categories pass on to the handler in place before; the handler comes back when it goes.
TEST(ConsoleCapture, KeepsTheConsoleLinesAndPassesTheRestOn)
{
    rawReceived().clear();
    const QtMessageHandler before = qInstallMessageHandler(&rawHandler);
    {
        test::ConsoleCapture outer;
        Console::write(QStringLiteral("first"));
        {
            test::ConsoleCapture inner;
            Console::write(kLine);
            qCInfo(lcOther).noquote() << QStringLiteral("another category");
            EXPECT_EQ(inner.lines(), QStringList{kLine});
            EXPECT_TRUE(inner.contains(QStringLiteral("401")));
        }
        Console::write(QStringLiteral("third"));
        EXPECT_EQ(outer.lines(), (QStringList{QStringLiteral("first"), QStringLiteral("third")}));
        EXPECT_EQ(outer.all(), QStringLiteral("first\nthird"));
    }
    Console::write(QStringLiteral("after"));
    qInstallMessageHandler(before);
    EXPECT_EQ(rawReceived(),
              (QStringList{QStringLiteral("halix.other|another category"), QStringLiteral("halix|after")}));
}

// Without a capture a line is written once to standard error, its text unchanged.
TEST(Console, WritesEachLineOnceToStandardErrorWithoutACapture)
{
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ASSERT_GE(saved, 0);
    ASSERT_GE(::dup2(file.handle(), STDERR_FILENO), 0);
    Console::write(kLine);
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);

    QFile written(file.fileName());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(written.readAll());
    EXPECT_EQ(text.count(kLine), 1) << text.toStdString();
    EXPECT_TRUE(text.endsWith(kLine + QLatin1Char('\n'))) << text.toStdString();
}

} // namespace
} // namespace halix
