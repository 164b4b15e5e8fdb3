#pragma once

#include "state/Container.h"
#include "support/FakeOperator.h"
#include "support/FakeSecretStore.h"
#include "support/ScopedEnv.h"

#include <QApplication>
#include <QStringList>

#include <memory>
#include <optional>

namespace halix::ui {
class MyApp;
}

namespace halix::tools {

// The start-up shared by the picture tools: the application in the console's theme, the
// arguments (OUTDIR first, then options), the local operator service with the sample site in
// this process and the deployment settings that point at it, a secret store in memory, a
// container in the chosen language, and the main window signed in to the service.
class ShotsSession
{
public:
    // `tool` names the program in its messages; `usage` is printed when OUTDIR is missing.
    ShotsSession(int& argc, char** argv, const char* tool, const char* usage);
    ~ShotsSession();
    ShotsSession(const ShotsSession&) = delete;
    ShotsSession& operator=(const ShotsSession&) = delete;

    // OUTDIR (made at start-up).
    QString outDir() const { return m_out; }
    // The value after `name`, or `fallback`; whether `name` was given.
    QString option(const char* name, const QString& fallback) const;
    bool flag(const char* name) const;
    // "--lang", English by default.
    QString lang() const { return option("--lang", QStringLiteral("en")); }

    // Starts the service, points the console at it and sets the language. Returns the exit
    // code to end with on failure (said), 0 when all is ready: 2 without OUTDIR (the usage is
    // printed), 1 when the service did not start.
    int start();
    test::FakeOperator& server() { return m_server; }
    state::Container& container() { return m_container; }
    // The main window, made on first use (a tool may set providers on it before it shows).
    ui::MyApp& window();
    // Shows the window at 1500 x 950 and waits for the release check; false (said) when it did
    // not end.
    bool showWindow();
    // Types the domain, `user` and `password` on the sign-in page and signs in; true when the
    // page `pageId` came up.
    bool signIn(const char* user, const char* password, const QString& pageId);

    // Says where the pictures stopped, and returns the failing exit code.
    int stop(const char* what) const;

private:
    QApplication m_application;
    const char* m_tool;
    const char* m_usage;
    QStringList m_args;
    QString m_out;
    test::FakeOperator m_server;
    std::optional<test::ScopedEnv> m_api;
    std::optional<test::ScopedEnv> m_provisioning;
    std::optional<test::ScopedEnv> m_communes;
    test::FakeSecureStorage m_storage;
    state::Container m_container;
    std::unique_ptr<ui::MyApp> m_window;
};

} // namespace halix::tools
