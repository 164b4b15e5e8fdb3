/*
 * Checks how the interface language and the company logo are loaded from secure storage, changed,
 * and written back. Each test takes a controller from a state container, listens to it and waits
 * until loading has ended before it acts, since the first value arrives asynchronously. The logo
 * tests replace the network by a scripted server, then compare four things: the shown value, the
 * stored entry, the notifications and the console lines. Where one container serves several cases,
 * the controller is invalidated after the storage is prepared, so that it loads again.
 */
#include "controllers/LanguageController.h"
#include "controllers/LogoController.h"
#include "support/ConsoleCapture.h"
#include "support/FakeSecretStore.h"
#include "support/HostileFiles.h"
#include "support/NotificationRecorder.h"

#include <QFile>

#include <gtest/gtest.h>

#include "support/RunTask.h"

namespace halix {
namespace {

// An empty `stored` means that storage has no entry at all. `failures` is the number of failures
// the fake store is given before the controller starts to read.
struct LanguageCase
{
    const char* name;
    std::optional<QString> stored;
    int failures;
    QString expected;
};

TEST(LanguageController, InitialLanguage)
{
    // Two failures are overcome and the stored "it" still arrives, while four exhaust the attempts
    // and leave the default "fr", even though "de" is stored. Changing the number of retries can
    // therefore break the last two rows.
    const LanguageCase cases[] = {
        {"nothing stored", std::nullopt, 0, "fr"},
        {"stored language", QStringLiteral("de"), 0, "de"},
        {"store fails every time", QStringLiteral("de"), 4, "fr"},
        {"store fails then answers", QStringLiteral("it"), 2, "it"},
    };
    for (const auto& c : cases) {
        // Storage is declared before the container so that it is destroyed after it; the
        // controllers must not outlive the store they use. A new pair for each row keeps leftover
        // failures and values out of the next one.
        test::FakeSecureStorage storage;
        if (c.stored)
            storage.store->values.insert(QStringLiteral("language"), *c.stored);
        // Values and failures have to be in place before the controller is fetched from the
        // container, because its loading meets whatever the store holds then.
        storage.store->failuresLeft = c.failures;
        state::Container container;
        auto& controller = container.get(languageControllerProvider);
        auto subscription = controller.listen([] {});
        ASSERT_TRUE(test::waitUntil([&] { return !controller.get().loading; })) << c.name;
        EXPECT_EQ(controller.get().value, c.expected) << c.name;
        EXPECT_EQ(controller.languageCodeOrDefault(), c.expected) << c.name;
    }
}

TEST(LanguageController, SetLanguageSwitchesAtOnceAndStoresTheName)
{
    test::FakeSecureStorage storage;
    state::Container container;
    auto& controller = container.get(languageControllerProvider);
    auto subscription = controller.listen([] {});
    ASSERT_TRUE(test::waitUntil([&] { return !controller.get().loading; }));
    controller.setLanguage(Language::nl);
    // The shown value is checked without waiting, since the switch must be immediate. The write to
    // storage is only waited for, as it ends later.
    EXPECT_EQ(controller.get().value, QStringLiteral("nl"));
    ASSERT_TRUE(test::waitUntil([&] { return storage.store->values.contains(QStringLiteral("language")); }));
    EXPECT_EQ(storage.store->values.value(QStringLiteral("language")), QStringLiteral("nl"));
}

// A scripted logo server.
class FakeLogoApi : public LogoApi
{
public:
    QByteArray served = "server-logo-bytes";
    bool fetchFails = false;
    // Without a reply uploadLogo() throws, which stands for a request that got no answer. With one
    // it returns the reply whatever its status, so a refusal such as 413 is a normal result and no
    // exception.
    std::optional<LogoUploadReply> uploadReply = LogoUploadReply{200, "OK", "{}"};
    // Each image is recorded before the outcome is decided, so a failed upload counts as well. An
    // empty list proves that the controller never got as far as sending.
    QList<QByteArray> uploads;
    QStringList tokens;

    QCoro::Task<QByteArray> fetchLogo(QString token) override
    {
        tokens << token;
        // An exception thrown in the coroutine is raised again where the task is awaited, so the
        // controller meets it as it would a failed request.
        if (fetchFails)
            throw std::runtime_error("APIUtils (custom/getLogo): Error 500 - boom");
        QByteArray bytes = served; // co_return of a member would move from it
        co_return bytes;
    }
    QCoro::Task<LogoUploadReply> uploadLogo(QByteArray png, QString) override
    {
        uploads << png;
        if (!uploadReply)
            throw std::runtime_error("connection refused");
        LogoUploadReply reply = *uploadReply;
        co_return reply;
    }
};

class LogoControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The override must be set before the logo controller is first created. The lambda holds
        // its own shared pointer to the same fake, so what a test changes through `api` also
        // steers controllers created later, after an invalidation.
        container.override(logoApiProvider,
                           [api = api](state::Container&) { return std::make_unique<LogoApiHolder>(api); });
    }

    // Returns once the cached logo has been read. EXPECT_TRUE is used because the ASSERT macros
    // only compile in functions that return nothing. A second call replaces the subscription with
    // one to the controller that is then current.
    LogoController& startController()
    {
        auto& controller = container.get(logoControllerProvider);
        m_subscription = controller.listen([] {});
        EXPECT_TRUE(test::waitUntil([&] { return !controller.get().loading; }));
        return controller;
    }
    // A missing entry and an empty one both give an empty text.
    QString cached() const { return storage.store->values.value(QStringLiteral("companyLogo")); }

    test::FakeSecureStorage storage;
    state::Container container;
    std::shared_ptr<FakeLogoApi> api = std::make_shared<FakeLogoApi>();

private:
    // Declared last, so it is released first, while the container it belongs to still exists.
    state::Subscription m_subscription;
};

TEST_F(LogoControllerTest, InitialLogoFromTheCache)
{
    struct Case
    {
        const char* name;
        std::optional<QString> cached;
        QByteArray expected; // empty: the default logo
    };
    const Case cases[] = {
        {"nothing cached", std::nullopt, {}},
        {"cached image", QString::fromLatin1(QByteArray("\x89PNG-bytes").toBase64()), "\x89PNG-bytes"},
        {"unreadable cache", QStringLiteral("not base64 !!"), {}},
    };
    // A cache that cannot be decoded is expected to give the default logo, just like an empty one,
    // and not an error.
    for (const auto& c : cases) {
        storage.store->values.clear();
        if (c.cached)
            storage.store->values.insert(QStringLiteral("companyLogo"), *c.cached);
        // Without this the container would hand back the controller of the previous case, still
        // holding that case's logo.
        container.invalidate(logoControllerProvider);
        auto& controller = startController();
        ASSERT_TRUE(controller.get().value) << c.name;
        EXPECT_EQ(controller.get().value->bytes, c.expected) << c.name;
        EXPECT_EQ(controller.get().value->isDefault(), c.expected.isEmpty()) << c.name;
    }
}

TEST_F(LogoControllerTest, FetchedLogoReplacesTheCache)
{
    storage.store->values.insert(QStringLiteral("companyLogo"), QString::fromLatin1(QByteArray("old").toBase64()));
    auto& controller = startController();
    test::runTask(controller.setCompanyLogo(QStringLiteral("tok")));
    // Exactly one token also shows that starting the controller fetched nothing by itself; only
    // setCompanyLogo() asks the server. The bytes are stored as base64 because the store holds
    // texts.
    EXPECT_EQ(api->tokens, QStringList{"tok"});
    EXPECT_EQ(controller.get().value->bytes, api->served);
    EXPECT_EQ(cached(), QString::fromLatin1(api->served.toBase64()));
}

TEST_F(LogoControllerTest, FailedFetchKeepsTheLogoAndReachesTheCaller)
{
    storage.store->values.insert(QStringLiteral("companyLogo"), QString::fromLatin1(QByteArray("old").toBase64()));
    auto& controller = startController();
    // The failure is switched on after the old logo has loaded, so the checks below can tell a
    // kept logo from one that was never there.
    api->fetchFails = true;
    EXPECT_THROW(test::runTask(controller.setCompanyLogo(QStringLiteral("tok"))), std::runtime_error);
    EXPECT_EQ(controller.get().value->bytes, QByteArray("old"));
    EXPECT_EQ(cached(), QString::fromLatin1(QByteArray("old").toBase64()));
}

TEST_F(LogoControllerTest, UploadOutcomes)
{
    struct Case
    {
        const char* name;
        std::optional<LogoUploadReply> reply;
        bool accepted;
        QStringList console;
        QString notification;
    };
    // A refusal writes two console lines: the status, then the `error` text of the JSON body, or a
    // complaint when the body is no JSON object. A request that was not answered has no status and
    // writes only the exception's message.
    const Case cases[] = {
        {"accepted", LogoUploadReply{200, "OK", "{}"}, true, {}, "notifications.success"},
        {"refused with a reason",
         LogoUploadReply{413, "Payload Too Large", R"({"error":"file too big"})"},
         false,
         {"Preferences - Edit Image error : 413 - Payload Too Large", "file too big"},
         "notifications.error"},
        {"refused without a JSON body",
         LogoUploadReply{500, "Internal Server Error", "<html>"},
         false,
         {"Preferences - Edit Image error : 500 - Internal Server Error",
          "Preferences - Edit Image error the answer is not a JSON object"},
         "notifications.error"},
        {"not sent", std::nullopt, false, {"Preferences - Edit Image error connection refused"}, "notifications.error"},
    };
    for (const auto& c : cases) {
        storage.store->values.clear();
        container.invalidate(logoControllerProvider);
        auto& controller = startController();
        api->uploadReply = c.reply;
        // The recorders start after loading has finished and live for one case, so the exact
        // comparisons below see nothing but what this upload produced.
        test::NotificationRecorder notifications(container);
        test::ConsoleCapture console;
        const bool accepted = test::runTask(controller.uploadLogo(QByteArray("new-png"), QStringLiteral("logo.png")));
        EXPECT_EQ(accepted, c.accepted) << c.name;
        EXPECT_EQ(console.lines(), c.console) << c.name;
        EXPECT_EQ(notifications.keys(), QStringList{c.notification}) << c.name;
        // The new logo is kept and shown only once the server accepted it.
        EXPECT_EQ(controller.get().value->bytes, c.accepted ? QByteArray("new-png") : QByteArray()) << c.name;
        EXPECT_EQ(cached(), c.accepted ? QString::fromLatin1(QByteArray("new-png").toBase64()) : QString()) << c.name;
    }
}

TEST_F(LogoControllerTest, ALogoFileIsCheckedBeforeItIsSent)
{
    test::HostileFiles files;
    const QString png = files.image(QStringLiteral("logo.png"), 120, 40);
    // The files are told apart by kind, size and content, never by name: the JPEG is called
    // photo.png and is still refused. The valid PNG has to stay last, because the refused cases
    // expect that nothing was uploaded so far and that the old logo is still shown and stored.
    const struct
    {
        const char* name;
        QString path;
        QString key; // the notification
    } cases[] = {
        {"named pipe", files.pipe(QStringLiteral("pipe.png")), "notifications.error.file_not_regular"},
        {"link to /dev/zero", files.linkTo(QStringLiteral("zero.png"), QStringLiteral("/dev/zero")),
         "notifications.error.file_not_regular"},
        {"100 MB", files.sparse(QStringLiteral("big.png"), 100ll * 1024 * 1024), "notifications.error.file_too_large"},
        {"not an image", files.withBytes(QStringLiteral("notes.png"), "just some text"),
         "notifications.error.file_not_image"},
        {"a JPEG", files.image(QStringLiteral("photo.png"), 40, 40, "JPEG"), "notifications.error.file_not_image"},
        {"a PNG", png, "notifications.success"},
    };
    storage.store->values.insert(QStringLiteral("companyLogo"), QString::fromLatin1(QByteArray("old").toBase64()));
    auto& controller = startController();
    for (const auto& c : cases) {
        test::NotificationRecorder notifications(container);
        test::ConsoleCapture console;
        const bool accepted = test::runTask(controller.uploadLogoFile(c.path));
        EXPECT_EQ(notifications.keys(), QStringList{c.key}) << c.name;
        if (c.path == png) {
            EXPECT_TRUE(accepted);
            // The file is read back independently, which proves that its bytes are sent and shown
            // unchanged, not encoded anew.
            QFile file(png);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            EXPECT_EQ(api->uploads, QList<QByteArray>{bytes});
            EXPECT_EQ(controller.get().value->bytes, bytes);
        } else {
            EXPECT_FALSE(accepted) << c.name;
            EXPECT_TRUE(api->uploads.isEmpty()) << c.name;
            EXPECT_TRUE(console.contains(QStringLiteral("Preferences - Edit Image error ") + c.path)) << c.name;
            // the last good logo stays
            EXPECT_EQ(controller.get().value->bytes, QByteArray("old")) << c.name;
            EXPECT_EQ(cached(), QString::fromLatin1(QByteArray("old").toBase64())) << c.name;
        }
    }
}

// Here the logo service is not overridden, unlike in the fixture. Asking for a logo must then
// raise an error to the caller instead of quietly leaving the old one.
TEST(LogoController, FetchWithoutAServiceFails)
{
    test::FakeSecureStorage storage;
    state::Container container;
    auto& controller = container.get(logoControllerProvider);
    auto subscription = controller.listen([] {});
    EXPECT_THROW(test::runTask(controller.setCompanyLogo(QStringLiteral("tok"))), std::runtime_error);
}

} // namespace
} // namespace halix
