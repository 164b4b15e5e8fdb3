// halix-velmira-shots OUTDIR [--lang CODE] [--dialplan NAME]
//
// Starts the local operator service with the sample site in this process, signs the console in
// to it, opens the dialplan editor and saves pictures of the assistant panel: closed, open,
// typed, waiting with a progress text, recording (a synthetic wave: no microphone needed),
// transcribed, and showing a proposal. Each picture is the editor's top right corner, and
// "-editor" pictures show the whole editor. Run it under a display server (xvfb-run -a).

#include "app/MyApp.h"
#include "components/AppTheme.h"
#include "components/OrvoTextField.h"
#include "components/dialplan/DialplanEditor.h"
#include "components/dialplan/DialplanEditorOpener.h"
#include "components/velmira/VelmiraBubble.h"
#include "components/velmira/VelmiraContainer.h"
#include "controllers/LanguageController.h"
#include "controllers/site/DialplansController.h"
#include "controllers/velmira/VelmiraController.h"
#include "state/Container.h"
#include "support/ConsoleCapture.h"
#include "support/FakeOperator.h"
#include "support/FakeOperatorSample.h"
#include "support/FakeOperatorVelmira.h"
#include "support/FakeSecretStore.h"
#include "support/ScopedEnv.h"
#include "utils/audio/WavFileWriter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <cstdio>

using namespace halix;
using namespace halix::test;

namespace {

// A recorder without a microphone: a moving wave, and one second of silence in the file.
class SyntheticRecorder : public AudioRecorder
{
public:
    SyntheticRecorder()
    {
        m_timer.setInterval(30);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            ++m_tick;
            QList<qreal> levels(256);
            for (int i = 0; i < 256; ++i)
                levels[i] = std::abs(std::sin((i + m_tick) * 0.11) * std::sin(i * 0.023)) * 0.3;
            Q_EMIT waveform(levels);
        });
    }
    bool start(const QString& path) override
    {
        if (!m_writer.open(path, 16000, 1, 16))
            return false;
        m_timer.start();
        return true;
    }
    bool stop() override
    {
        if (!m_timer.isActive())
            return false;
        m_timer.stop();
        m_writer.append(QByteArray(32000, '\0'));
        return m_writer.finalise();
    }
    bool isRecording() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
    WavFileWriter m_writer;
    int m_tick = 0;
};

int stop(const char* what)
{
    std::fprintf(stderr, "halix-velmira-shots: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    ui::applyTheme(application);
    const QStringList args = QApplication::arguments();
    if (args.size() < 2) {
        std::fputs("usage: halix-velmira-shots OUTDIR [--lang CODE] [--dialplan NAME]\n", stderr);
        return 2;
    }
    const QString out = args[1];
    QDir().mkpath(out);
    const auto option = [&](const char* name, const QString& fallback) {
        const qsizetype at = args.indexOf(QString::fromLatin1(name));
        return at > 0 && at + 1 < args.size() ? args[at + 1] : fallback;
    };
    const QString lang = option("--lang", QStringLiteral("en"));
    const QString dialplanName = option("--dialplan", QStringLiteral("DialPlan1"));

    FakeOperator server;
    if (!server.listen())
        return stop("the local operator service did not start");
    ScopedEnv api("HALIX_API_URL", server.apiUrl().toString().toUtf8());
    ScopedEnv provisioning("HALIX_PROVISIONING_URL", server.provisioningUrl().toString().toUtf8());
    FakeSecureStorage storage;
    ConsoleCapture console;
    state::Container container;
    if (const auto language = fromLanguageName(lang))
        container.get(languageControllerProvider).setLanguage(*language);
    auto& velmira = container.get(velmiraControllerProvider);
    const state::Subscription keepVelmira = velmira.listen([] {});
    velmira.setRecorderFactory(
        []() -> std::unique_ptr<AudioRecorder> { return std::make_unique<SyntheticRecorder>(); });

    ui::MyApp app(container);
    app.resize(1500, 950);
    app.show();
    if (!waitUntil([&] { return app.isReleaseCheckDone(); }, 10000))
        return stop("the release check did not end");
    auto field = [&](const char* name) { return app.findChild<QWidget*>(name)->findChild<QLineEdit*>(); };
    QTest::keyClicks(field("domainField"), QString::fromLatin1(sample::kDomain));
    QTest::keyClicks(field("userField"), QString::fromLatin1(sample::kSiteUser));
    QTest::keyClicks(field("passwordField"), QString::fromLatin1(sample::kSitePassword));
    QTest::mouseClick(app.findChild<QAbstractButton*>("signInButton"), Qt::LeftButton);
    if (!waitUntil([&] { return app.shownPage() && app.shownPage()->pageId() == pages::kSiteHomePageId; }, 10000))
        return stop("the sign-in did not reach the site home page");

    const auto dialplan = container.get(dialplansControllerProvider).getDialplan(dialplanName);
    if (!dialplan)
        return stop("no such dialplan in the sample site");
    ui::DialplanEditorOpener::openDialplanEditor(container, *dialplan, &app);
    ui::DialplanEditor* editor = nullptr;
    waitUntil([&] { return (editor = app.findChild<ui::DialplanEditor*>()) && editor->isVisible(); }, 5000);
    if (!editor)
        return stop("the editor did not open");
    auto* panel = editor->findChild<ui::VelmiraContainer*>();
    if (!panel)
        return stop("the editor has no assistant panel");

    const auto save = [&](const char* state) {
        processEvents(10);
        waitUntil([] { return false; }, 150); // a few frames of the wave
        const QImage whole = editor->grab().toImage();
        const QRect corner(whole.width() - 1100 * whole.devicePixelRatio(), 0, 1100 * whole.devicePixelRatio(),
                           360 * whole.devicePixelRatio());
        const QString base = QStringLiteral("%1/velmira-%2-%3").arg(out, QString::fromLatin1(state), lang);
        const bool ok =
            whole.copy(corner).save(base + QStringLiteral(".png")) && whole.save(base + QStringLiteral("-editor.png"));
        std::printf("%s %s.png\n", ok ? "wrote" : "could not write", qPrintable(base));
    };
    const auto typeRequest = [&](const QString& text) {
        QWidget* edit = panel->requestField()->textEdit() ? static_cast<QWidget*>(panel->requestField()->textEdit())
                                                          : static_cast<QWidget*>(panel->requestField()->lineEdit());
        edit->setFocus();
        // Key by key with its text: QTest::keyClicks takes ASCII only.
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &press);
        }
        panel->requestField()->flushPendingReport();
    };
    const QString streamPath = FakeOperator::apiPath(QStringLiteral("velmira/createOrUpdateDialplan"));

    save("closed");
    QTest::mouseClick(panel->bubble()->avatar(), Qt::LeftButton);
    save("open");
    typeRequest(lang == QLatin1String("fr") ? QStringLiteral("Ajoute une messagerie après le décroché")
                                            : QStringLiteral("Add a voicemail after the answer"));
    save("typed");

    // Waiting: the stream stops after a module progress event and stays open.
    const QByteArray progress = velmiraEvent(1, dialplanName, QStringLiteral("sent")) +
                                velmiraEvent(3, dialplanName, QStringLiteral("module"), {}, QStringLiteral("Wait"));
    server.respondOnce("POST", streamPath,
                       FakeResponse::text(200, progress, "text/event-stream")
                           .splitBodyAt({qsizetype(progress.size() / 2)})
                           .endWith(FakeResponse::Ending::KeepOpen));
    QTest::mouseClick(panel->sendButton(), Qt::LeftButton);
    waitUntil([&] { return velmira.get().displayText.has_value(); }, 5000);
    save("waiting");
    // The editor opened again: a new conversation, the panel closed.
    velmira.reset();
    velmira.toggleOpen(true);

    QTest::mouseClick(panel->microphoneButton(), Qt::LeftButton);
    if (!velmira.get().talkingMode)
        return stop("the recording did not start");
    save("recording");
    QTest::mouseClick(panel->microphoneButton(), Qt::LeftButton);
    waitUntil([&] { return !velmira.get().isWaiting; }, 5000);
    save("transcribed");

    QTest::mouseClick(panel->sendButton(), Qt::LeftButton);
    if (!waitUntil([&] { return velmira.get().dialplanPropositionMode; }, 10000))
        return stop("no proposal arrived");
    save("proposal");
    return 0;
}
