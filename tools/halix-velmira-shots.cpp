// halix-velmira-shots OUTDIR [--lang CODE] [--dialplan NAME]
//
// Starts the local operator service with the sample site in this process, signs the console in
// to it, opens the dialplan editor and saves pictures of the assistant panel: closed, open,
// typed, waiting with a progress text, recording (a synthetic wave: no microphone needed),
// transcribed, and showing a proposal. Each picture is the editor's top right corner, and
// "-editor" pictures show the whole editor. Run it under a display server (xvfb-run -a).

#include "app/MyApp.h"
#include "components/OrvoTextField.h"
#include "components/dialplan/DialplanEditor.h"
#include "components/dialplan/DialplanEditorOpener.h"
#include "components/velmira/VelmiraBubble.h"
#include "components/velmira/VelmiraContainer.h"
#include "controllers/site/DialplansController.h"
#include "controllers/velmira/VelmiraController.h"
#include "shots/ShotsSession.h"
#include "state/Container.h"
#include "support/ConsoleCapture.h"
#include "support/FakeOperator.h"
#include "support/FakeOperatorSample.h"
#include "support/FakeOperatorVelmira.h"
#include "utils/audio/WavFileWriter.h"

#include <QAbstractButton>
#include <QApplication>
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

} // namespace

int main(int argc, char** argv)
{
    ConsoleCapture console;
    tools::ShotsSession session(argc, argv, "halix-velmira-shots",
                                "usage: halix-velmira-shots OUTDIR [--lang CODE] [--dialplan NAME]\n");
    if (const int failed = session.start())
        return failed;
    const QString out = session.outDir();
    const QString lang = session.lang();
    const QString dialplanName = session.option("--dialplan", QStringLiteral("DialPlan1"));
    FakeOperator& server = session.server();
    state::Container& container = session.container();
    auto& velmira = container.get(velmiraControllerProvider);
    const state::Subscription keepVelmira = velmira.listen([] {});
    velmira.setRecorderFactory(
        []() -> std::unique_ptr<AudioRecorder> { return std::make_unique<SyntheticRecorder>(); });

    ui::MyApp& app = session.window();
    if (!session.showWindow())
        return 1;
    if (!session.signIn(sample::kSiteUser, sample::kSitePassword, pages::kSiteHomePageId))
        return session.stop("the sign-in did not reach the site home page");

    const auto dialplan = container.get(dialplansControllerProvider).getDialplan(dialplanName);
    if (!dialplan)
        return session.stop("no such dialplan in the sample site");
    ui::DialplanEditorOpener::openDialplanEditor(container, *dialplan, &app);
    ui::DialplanEditor* editor = nullptr;
    waitUntil([&] { return (editor = app.findChild<ui::DialplanEditor*>()) && editor->isVisible(); }, 5000);
    if (!editor)
        return session.stop("the editor did not open");
    auto* panel = editor->findChild<ui::VelmiraContainer*>();
    if (!panel)
        return session.stop("the editor has no assistant panel");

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
        return session.stop("the recording did not start");
    save("recording");
    QTest::mouseClick(panel->microphoneButton(), Qt::LeftButton);
    waitUntil([&] { return !velmira.get().isWaiting; }, 5000);
    save("transcribed");

    QTest::mouseClick(panel->sendButton(), Qt::LeftButton);
    if (!waitUntil([&] { return velmira.get().dialplanPropositionMode; }, 10000))
        return session.stop("no proposal arrived");
    save("proposal");
    return 0;
}
