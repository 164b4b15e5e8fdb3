/*
 * Drives the assistant's panel: it records and transcribes speech, sends the request, takes in the
 * proposal and lets the user keep it or go back. A change copies the held status, alters the copy
 * and passes it to updateState. Speech goes from toggleTalkingMode through transcribe into
 * userRequest; sendRequest then opens the stream whose events end in progressText and
 * applyProposal. Coroutines that resume late compare a generation number and check m_alive before
 * touching the controller. Requests and recordings have separate numbers, so a new one of either
 * kind does not outdate the other.
 */
#include "controllers/velmira/VelmiraController.h"

#include "controllers/AccountConfigController.h"
#include "controllers/selection/site/DialplansSelectionController.h"
#include "controllers/site/DialplanEditorController.h"
#include "controllers/velmira/AIController.h"
#include "i18n/Translation.h"
#include "models/dialplan/StartModule.h"
#include "utils/ApiUtils.h"
#include "utils/Console.h"
#include "utils/FreedMemory.h"
#include "utils/NotificationUtils.h"
#include "utils/Tasks.h"
#include "utils/dialplan/DialplanUtils.h"

#include <algorithm>

namespace halix {

VelmiraController::VelmiraController(state::Container& container)
    : m_root(container), m_recorderFactory([] { return AudioRecorder::create(); })
{
    m_aiObservation = container.get(aIControllerProvider).listen([] {});
    m_errorTimer.setSingleShot(true);
    m_errorTimer.setInterval(5000);
    // The timer is a member, so this connection ends together with the controller that the lambda
    // points to.
    QObject::connect(&m_errorTimer, &QTimer::timeout, [this] {
        // Only the error this timer was started for; a newer state keeps its text.
        if (!get().errorMode)
            return;
        VelmiraStatus s = get();
        s.errorMode = false;
        s.displayText.reset();
        updateState(std::move(s));
    });
}

VelmiraController::~VelmiraController()
{
    // Ended before anything is torn down, so a coroutine that resumes later sees the expiry and
    // leaves the controller alone.
    m_alive.end();
    dropStream();
    releaseRecorder();
}

void VelmiraController::updateState(VelmiraStatus status)
{
    // Written before the move below takes the status's contents.
    Console::write(status.toString());
    set(std::move(status));
}

void VelmiraController::reset()
{
    // Raising both numbers makes a waiting sendRequest or transcribe outdated, so neither can
    // write into the fresh status.
    ++m_requestGeneration;
    ++m_recordingGeneration;
    dropStream();
    releaseRecorder();
    m_errorTimer.stop();
    updateState(VelmiraStatus{});
}

void VelmiraController::toggleOpen(bool open)
{
    VelmiraStatus s = get();
    if (open) {
        s.isOpened = true;
    } else {
        // Raised only while a recording runs. A transcription already under way has no recorder
        // any more, so it survives closing the panel and still adds its text.
        if (m_recorder)
            ++m_recordingGeneration;
        releaseRecorder();
        s.isOpened = false;
        s.talkingMode = false;
    }
    updateState(std::move(s));
}

void VelmiraController::releaseRecorder()
{
    if (!m_recorder)
        return;
    // Moved out first, so m_recorder is already empty while the recorder stops. Its signals are
    // cut off before that, and the result of stop is not needed because the recording is dropped.
    std::unique_ptr<AudioRecorder> recorder = std::move(m_recorder);
    recorder->disconnect();
    recorder->stop();
}

void VelmiraController::toggleTalkingMode(bool talking, const QString& filePath)
{
    if (talking) {
        // A recording still running is thrown away, and the new number also outdates a
        // transcription still waiting for its text.
        releaseRecorder();
        ++m_recordingGeneration;
        std::unique_ptr<AudioRecorder> recorder = m_recorderFactory ? m_recorderFactory() : nullptr;
        // Only a recorder that has started is kept, so a set m_recorder means that a recording is
        // under way. On failure the status stays as it was.
        if (!recorder || !recorder->start(filePath)) {
            Console::write(QStringLiteral("Velmira: the recorder could not start"));
            NotificationUtils::displayError(m_root, QStringLiteral("notifications.error"));
            return;
        }
        m_recorder = std::move(recorder);
        VelmiraStatus s = get();
        s.talkingMode = true;
        updateState(std::move(s));
        return;
    }
    // Nothing was recorded, so the flag is cleared and no transcription starts.
    if (!m_recorder) {
        VelmiraStatus s = get();
        s.talkingMode = false;
        updateState(std::move(s));
        return;
    }
    // One writer: the file is complete before it is uploaded.
    std::unique_ptr<AudioRecorder> recorder = std::move(m_recorder);
    // Its signals are cut off before it stops, so stopping on purpose is judged by the result of
    // stop alone.
    recorder->disconnect();
    const bool complete = recorder->stop();
    recorder.reset();
    const quint64 generation = ++m_recordingGeneration;
    VelmiraStatus s = get();
    s.talkingMode = false;
    if (complete) {
        s.isWaiting = true;
        updateState(std::move(s));
        startDetached(transcribe(filePath, generation));
    } else {
        Console::write(QStringLiteral("Velmira: the recording could not be completed"));
        NotificationUtils::displayError(m_root, QStringLiteral("notifications.error"));
        s.isWaiting = false;
        updateState(std::move(s));
    }
}

QCoro::Task<> VelmiraController::transcribe(QString filePath, quint64 generation)
{
    state::LifetimeGuard::Watch alive = m_alive.watch();
    AIController& ai = m_root.get(aIControllerProvider);
    QString text;
    QString error;
    try {
        text = co_await ai.speechToText(filePath);
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    // Expiry comes first, because the number belongs to the controller and cannot be read once
    // that is gone.
    if (alive.expired() || generation != m_recordingGeneration)
        co_return; // reset or a newer recording
    if (!error.isNull()) {
        Console::write(error);
        stopWaiting();
        co_return;
    }
    // One leading space goes because the join below adds its own: "open" and " at nine" become
    // "open at nine". With an empty request the result starts with a space.
    if (text.startsWith(QLatin1Char(' ')))
        text.remove(0, 1);
    // Fetched after the wait, so changes made to the status during the transcription are kept.
    VelmiraStatus s = get();
    s.userRequest = s.userRequest + QLatin1Char(' ') + text;
    s.isWaiting = false;
    updateState(std::move(s));
}

void VelmiraController::dropStream()
{
    if (!m_stream)
        return;
    m_stream->cancel();
    // onStreamEnded comes here from the stream's own signal, so the object may not be deleted at
    // once.
    m_stream.release()->deleteLater();
}

void VelmiraController::cancelStream()
{
    // Also reaches a request whose stream is still opening, when m_stream is empty: sendRequest
    // finds the newer number and ends the stream itself.
    ++m_requestGeneration;
    dropStream();
}

QCoro::Task<> VelmiraController::sendRequest()
{
    const quint64 generation = ++m_requestGeneration;
    dropStream();
    state::LifetimeGuard::Watch alive = m_alive.watch();
    state::Container* root = &m_root;
    root->get(dialplanEditorControllerProvider).resetStates();
    const auto config = root->get(accountConfigControllerProvider).get();
    if (!config || !*config) {
        runErrorProcess(QStringLiteral("no configuration document"));
        co_return;
    }
    // A copy, since the held document can be replaced during the waits; both attempts send the
    // same content.
    const models::AccountConfig document = **config;
    m_errorTimer.stop();
    VelmiraStatus waiting = get();
    waiting.isWaiting = true;
    waiting.errorMode = false;
    waiting.displayText.reset();
    updateState(std::move(waiting));
    const QString request = get().userRequest;
    const std::optional<QString> sessionID = get().sessionID;

    AIController& ai = root->get(aIControllerProvider);
    std::unique_ptr<SSESubscription> stream;
    QString error;
    try {
        stream = co_await ai.createOrUpdateDialplan(document, request, sessionID);
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    // A second and last attempt, without the session ID, made only while this request is still the
    // current one. The first error is written here because the second attempt's error takes its
    // place.
    if (!stream && !alive.expired() && generation == m_requestGeneration) {
        Console::write(error);
        error.clear();
        try {
            stream = co_await ai.createOrUpdateDialplan(document, request);
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
    }
    // The request was overtaken or the controller is gone. A stream that opened all the same
    // belongs to nobody else, so it is ended here without touching a member.
    if (alive.expired() || generation != m_requestGeneration) {
        if (stream) {
            stream->cancel();
            stream.release()->deleteLater();
        }
        co_return;
    }
    if (!stream) {
        runErrorProcess(error);
        co_return;
    }
    m_stream = std::move(stream);
    // Cleared for each stream that is taken over; applyProposal sets it, and onStreamEnded reads
    // it to tell success from failure.
    m_proposalAccepted = false;
    SSESubscription* live = m_stream.get();
    QObject::connect(live, &SSESubscription::finished, live, [this, live] { onStreamEnded(live, {}); });
    QObject::connect(live, &SSESubscription::failed, live, [this, live](const QString& e) {
        onStreamEnded(live, e.isEmpty() ? QStringLiteral("failed") : e);
    });
}

void VelmiraController::onStreamEnded(SSESubscription* stream, const QString& error)
{
    // A late signal of a stream that was dropped or replaced must not end the current one.
    if (stream != m_stream.get())
        return;
    const bool accepted = m_proposalAccepted;
    dropStream();
    // Once a proposal was accepted, even a failing end is not shown to the user. Without one, a
    // normal end is an error too.
    if (!accepted)
        runErrorProcess(error.isEmpty() ? QStringLiteral("the stream ended without a proposal") : error);
}

void VelmiraController::runErrorProcess(const QString& error)
{
    if (!error.isEmpty())
        Console::write(error);
    // The request text and the session ID are left as they are, so the user can send the same
    // request again.
    VelmiraStatus s = get();
    s.isWaiting = false;
    s.errorMode = true;
    s.displayText = getTranslation(QStringLiteral("velmira.error_message"));
    updateState(std::move(s));
    // Starting a running timer begins its interval anew, so a second error is shown for its full
    // five seconds.
    m_errorTimer.start();
}

// Gives either a dialplan or the reason for refusing it. It uses no controller state, which lets
// AIController::readEvent call it on a worker thread.
VelmiraController::ProposalReading VelmiraController::readProposal(const VelmiraDialplanResponse& event,
                                                                   const QString& requestedName, std::size_t alsoHeld)
{
    const auto refuse = [](const QString& reason) { return ProposalReading{std::nullopt, reason}; };
    if (event.dialplanName != requestedName)
        return refuse(QStringLiteral("Velmira: proposal for another dialplan ignored"));
    Dialplan proposal;
    try {
        // The second argument adds what the caller already holds to this answer's own text: 20000
        // bytes and an answer of 1000 characters give 22000.
        json::Json tree =
            json::parse(event.answer.toUtf8(), alsoHeld + std::size_t(event.answer.size()) * sizeof(QChar));
        const json::TreeRelease release(tree);
        proposal = Dialplan::fromJson(tree);
    } catch (const std::exception& e) {
        return refuse(QStringLiteral("Velmira: unreadable proposal ignored: ") + QString::fromUtf8(e.what()));
    }
    if (proposal.name != requestedName)
        return refuse(QStringLiteral("Velmira: proposal for another dialplan ignored"));
    // Empty module pointers are passed over and do not count as a start module.
    const bool hasStart = std::any_of(proposal.modules.cbegin(), proposal.modules.cend(), [](const ModulePtr& m) {
        return m && m->moduleType() == QLatin1String(StartModule::kType.code);
    });
    if (!hasStart)
        return refuse(QStringLiteral("Velmira: proposal without a start module ignored"));
    try {
        // Part of the reading, so a proposal that cannot be brought up to date is refused before
        // any state has changed.
        DialplanUtils::updateToNewVersion(proposal);
    } catch (const std::exception& e) {
        return refuse(QStringLiteral("Velmira: unreadable proposal ignored: ") + QString::fromUtf8(e.what()));
    }
    return {std::move(proposal), {}};
}

bool VelmiraController::processDialplan(const VelmiraDialplanResponse& event, const QString& requestedName, bool write)
{
    return applyProposal(event, readProposal(event, requestedName), requestedName, write);
}

bool VelmiraController::applyProposal(const VelmiraDialplanResponse& event, const ProposalReading& reading,
                                      const QString& requestedName, bool write)
{
    const auto refuse = [write](const QString& reason) {
        if (write)
            Console::write(reason);
        return false;
    };
    auto& selection = m_root.get(dialplansSelectionControllerProvider);
    const std::optional<Dialplan> old = selection.selectedDialplan();
    // The user may have selected another dialplan while the stream ran; applying the proposal then
    // would overwrite the wrong one.
    if (!old || old->name != requestedName || event.dialplanName != requestedName)
        return refuse(QStringLiteral("Velmira: proposal for another dialplan ignored"));
    if (!reading.dialplan)
        return refuse(reading.refusal);
    const Dialplan& proposal = *reading.dialplan;
    // From here on, the end of the stream is no longer reported as an error.
    m_proposalAccepted = true;
    m_errorTimer.stop();
    selection.updateState(proposal);
    VelmiraStatus s = get();
    s.sessionID = event.sessionId;
    s.isOpened = true;
    s.userRequest.clear();
    s.displayText.reset();
    // Copied from the selection before the proposal replaced it; cancelDialplan puts this one
    // back.
    s.oldDialplan = *old;
    s.dialplanPropositionMode = true;
    s.talkingMode = false;
    s.isWaiting = false;
    s.errorMode = false;
    updateState(std::move(s));
    return true;
}

void VelmiraController::progressText(const QString& text)
{
    // An unset text differs from any given one, so the first progress event is always shown.
    if (get().displayText == text)
        return; // a repeated progress event changes nothing
    VelmiraStatus s = get();
    s.displayText = text;
    updateState(std::move(s));
}

void VelmiraController::stopWaiting()
{
    VelmiraStatus s = get();
    s.isWaiting = false;
    updateState(std::move(s));
}

// The proposal has been in the selection since applyProposal, so keeping it only leaves
// proposition mode and closes the panel.
void VelmiraController::validateDialplan()
{
    VelmiraStatus s = get();
    s.dialplanPropositionMode = false;
    s.isOpened = false;
    updateState(std::move(s));
}

// Keeps the proposal as validateDialplan does, but leaves the panel as it is.
void VelmiraController::editDialplan()
{
    VelmiraStatus s = get();
    s.dialplanPropositionMode = false;
    updateState(std::move(s));
}

void VelmiraController::cancelDialplan()
{
    // A copy, because the status it comes from is replaced below. Without an earlier dialplan
    // there is nothing to go back to, and nothing changes.
    const std::optional<Dialplan> old = get().oldDialplan;
    if (!old)
        return;
    m_root.get(dialplanEditorControllerProvider).resetStates();
    m_root.get(dialplansSelectionControllerProvider).updateState(*old);
    VelmiraStatus s = get();
    s.dialplanPropositionMode = false;
    updateState(std::move(s));
    // The proposal's memory, once the views have let go of it on the next turn.
    QTimer::singleShot(0, QCoreApplication::instance(), [] { FreedMemory::giveBack(); });
}

} // namespace halix
