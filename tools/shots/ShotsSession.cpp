/*
 * Brings a picture tool from its command line to a signed-in main window. The order is start(),
 * showWindow(), signIn(): start() brings up the local service, then sets the environment and
 * language, and the window is built from the container on first use. Failures are printed through
 * stop(), except a missing OUTDIR, which prints the usage, and a failed sign-in, which the caller
 * reports.
 */
#include "shots/ShotsSession.h"

#include "app/MyApp.h"
#include "components/AppTheme.h"
#include "controllers/LanguageController.h"
#include "support/ConsoleCapture.h"
#include "support/FakeOperatorSample.h"

#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>
#include <QTest>

#include <cstdio>

namespace halix::tools {

ShotsSession::ShotsSession(int& argc, char** argv, const char* tool, const char* usage)
    : m_application(argc, argv), m_tool(tool), m_usage(usage), m_args(QApplication::arguments())
{
    ui::applyTheme(m_application);
    if (m_args.size() >= 2)
        m_out = m_args[1];
}

// Defined here because the header only forward-declares MyApp, and unique_ptr needs the complete
// type to delete it.
ShotsSession::~ShotsSession() = default;

QString ShotsSession::option(const char* name, const QString& fallback) const
{
    // `at > 0` rejects both a missing name (-1) and the program name. With "tool out --lang fr",
    // `at` is 2 and m_args[3] is returned; a trailing "--lang" gives the fallback.
    const qsizetype at = m_args.indexOf(QString::fromLatin1(name));
    return at > 0 && at + 1 < m_args.size() ? m_args[at + 1] : fallback;
}

bool ShotsSession::flag(const char* name) const
{
    return m_args.contains(QString::fromLatin1(name));
}

int ShotsSession::start()
{
    if (m_out.isEmpty()) {
        std::fputs(m_usage, stderr);
        return 2;
    }
    QDir().mkpath(m_out);
    if (!m_server.listen())
        return stop("the local operator service did not start");
    m_api.emplace("HALIX_API_URL", m_server.apiUrl().toString().toUtf8());
    m_provisioning.emplace("HALIX_PROVISIONING_URL", m_server.provisioningUrl().toString().toUtf8());
    m_communes.emplace("HALIX_COMMUNE_URL", m_server.baseUrl().toString().toUtf8());
    // An unknown code leaves the container's language as it was, though lang() still returns that
    // code.
    if (const auto language = fromLanguageName(lang()))
        m_container.get(languageControllerProvider).setLanguage(*language);
    return 0;
}

ui::MyApp& ShotsSession::window()
{
    if (!m_window)
        m_window = std::make_unique<ui::MyApp>(m_container);
    return *m_window;
}

bool ShotsSession::showWindow()
{
    ui::MyApp& app = window();
    app.resize(1500, 950);
    app.show();
    if (!test::waitUntil([&] { return app.isReleaseCheckDone(); }, 10000)) {
        stop("the release check did not end");
        return false;
    }
    return true;
}

bool ShotsSession::signIn(const char* user, const char* password, const QString& pageId)
{
    ui::MyApp& app = window();
    // The object name is on an outer widget; the keys go to the QLineEdit inside it.
    auto field = [&](const char* name) { return app.findChild<QWidget*>(name)->findChild<QLineEdit*>(); };
    QTest::keyClicks(field("domainField"), QString::fromLatin1(test::sample::kDomain));
    QTest::keyClicks(field("userField"), QString::fromLatin1(user));
    QTest::keyClicks(field("passwordField"), QString::fromLatin1(password));
    QTest::mouseClick(app.findChild<QAbstractButton*>("signInButton"), Qt::LeftButton);
    return test::waitUntil([&] { return app.shownPage() && app.shownPage()->pageId() == pageId; }, 10000);
}

int ShotsSession::stop(const char* what) const
{
    std::fprintf(stderr, "%s: %s\n", m_tool, what);
    return 1;
}

} // namespace halix::tools
