// What the site document of a sign-in takes in memory, measured in a process of its own: received,
// read and refused or kept as records.
#include "BackendFixture.h"
#include "ChildServer.h"
#include "PeakMemory.h"

#include "controllers/DomainController.h"
#include "controllers/LoginController.h"
#include "models/AccountConfig.h"
#include "state/Container.h"
#include "support/ConsoleCapture.h"
#include "support/HeavyDocuments.h"
#include "support/MeasuredRun.h"
#include "support/NotificationRecorder.h"
#include "support/RunTask.h"
#include "support/ScopedEnv.h"
#include "utils/FreedMemory.h"

#include <QThreadPool>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace halix::test {
namespace {

// An HTTP answer of `body`, sent by a server in a process of its own (what it sends is not this
// process's memory).
std::unique_ptr<ChildServer> serving(const QByteArray& body)
{
    const QByteArray reply = jsonAnswer(body);
    return std::make_unique<ChildServer>([&reply](Writer& out) { out.write(reply); });
}

// Loads the site document from `server` as a sign-in does: whether it was read, or the failure.
QString load(LoginController& login, ChildServer& server)
{
    const ScopedEnv api("HALIX_API_URL",
                        QByteArray("http://127.0.0.1:") + QByteArray::number(server.port()) + "/api/v1");
    QString outcome = QStringLiteral("read");
    try {
        runTask(login.initPbxConfig(QStringLiteral("token")));
    } catch (const std::exception& e) {
        outcome = QString::fromUtf8(e.what());
    }
    QThreadPool::globalInstance()->waitForDone();
    return outcome;
}

// What receiving an answer takes besides its bytes, at the least: the network's buffers (a
// megabyte read at a time, and what passes between the threads that receive it).
constexpr double kReceivingBytes = 3 * 1024 * 1024;

// Loads `document` as the site document, as the console does (its allocator set as the console's),
// after a first small load that starts the threads any load uses; then ends this process with 0
// when its resident size grew by at most 16 times the document, plus what receiving takes,
// meanwhile. What receiving takes is measured here, on an answer of the same size refused at its
// first byte: a loaded machine queues more of it between the threads. The figures go to standard
// error.
[[noreturn]] void loadAndExit(const HeavyDocument& document)
{
    FreedMemory::setUp();
    state::Container container;
    NotificationRecorder notifications{container};
    ConsoleCapture console;
    container.get(domainControllerProvider).set(QStringLiteral("demo.local"));
    LoginController& login = container.get(loginControllerProvider);
    load(login, *serving("{}"));
    qint64 bytes = 0;
    std::unique_ptr<ChildServer> server;
    {
        const QByteArray text = document.text();
        bytes = text.size();
        server = serving(text);
    }
    double receiving = kReceivingBytes;
    {
        const std::unique_ptr<ChildServer> spaces = serving(QByteArray(bytes, ' '));
        const PeakMemory memory;
        load(login, *spaces);
        receiving = std::max(receiving, memory.growthMiB() * 1024 * 1024 - double(bytes));
    }
    const PeakMemory memory;
    const QString outcome = load(login, *server);
    const double growth = memory.growthMiB() * 1024 * 1024;
    std::fprintf(stderr, "%s; grew by %.2f times the document, receiving %.1f MiB\n", qPrintable(outcome.left(200)),
                 growth / double(bytes), receiving / (1024 * 1024));
    std::fflush(stderr);
    std::_Exit(growth <= 16 * double(bytes) + receiving ? 0 : 1);
}

// Read or refused, the site document is let go of on a worker thread, which gives the memory back
// to the system before the sign-in goes on.
TEST_F(BackendTest, TheSiteDocumentsMemoryIsGivenBack)
{
    int before = FreedMemory::givenBackCount();
    signIn(sample::kSiteUser, sample::kSitePassword);
    ASSERT_TRUE(login().isSiteLoggedIn());
    EXPECT_GT(FreedMemory::givenBackCount(), before);

    runTask(login().logout());
    server.respond("GET", api("pbx/getPbxConfig/0"),
                   FakeResponse::text(200, HeavyDocument{"letters", "", "\"a\"", "", 0, 1 << 20}.text()));
    before = FreedMemory::givenBackCount();
    signIn(sample::kSiteUser, sample::kSitePassword);
    EXPECT_FALSE(login().isSiteLoggedIn());
    EXPECT_TRUE(console.contains(QStringLiteral("16 times its size")));
    EXPECT_GT(FreedMemory::givenBackCount(), before);
}

class SiteDocumentMemory : public testing::TestWithParam<HeavyDocument>
{
};

// Received, read and let go of, or refused, a document takes at most 16 times its size: the reader
// counts its tree and its own buffers, and counts a list's new room before it grows it.
TEST_P(SiteDocumentMemory, TakesAtMostSixteenTimesItsSize)
{
    if (kUnderSanitizers)
        GTEST_SKIP() << "the sanitizers' own memory hides the reader's";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(loadAndExit(GetParam()), testing::ExitedWithCode(0), "grew by");
}

INSTANTIATE_TEST_SUITE_P(Table, SiteDocumentMemory, testing::ValuesIn(heavyDocuments()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace halix::test
