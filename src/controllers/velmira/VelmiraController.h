#pragma once

#include "models/dialplan/Dialplan.h"
#include "models/velmira/VelmiraDialplanResponse.h"
#include "models/velmira/VelmiraStatus.h"
#include "state/Container.h"
#include "state/Holder.h"
#include "state/LifetimeGuard.h"
#include "utils/SSEClient.h"
#include "utils/audio/AudioRecorder.h"

#include <QCoroTask>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace halix {

// The voice assistant of the dialplan editor: its status, the one live proposal stream,
// the recorder and the pending transcription.
class VelmiraController : public state::Holder<VelmiraStatus>
{
public:
    using RecorderFactory = std::function<std::unique_ptr<AudioRecorder>()>;

    explicit VelmiraController(state::Container& container);
    ~VelmiraController() override;

    // Writes the status's text form to the console, then sets it.
    void updateState(VelmiraStatus status);
    // The initial status; the stream, the recording and a pending transcription end.
    void reset();
    // Closing stops and releases the recorder without transcribing; the request stays.
    void toggleOpen(bool open);
    // Starts recording into `filePath`, or stops, finalises and has the file transcribed.
    void toggleTalkingMode(bool talking, const QString& filePath);
    // Sends userRequest; a stream in flight is cancelled first.
    QCoro::Task<> sendRequest();
    // A finished proposal as read for the request about `requestedName`: the dialplan, migrated
    // to the current layout version, or why it is refused. Safe on any thread.
    struct ProposalReading
    {
        std::optional<Dialplan> dialplan;
        QString refusal;
    };
    // `alsoHeld`: the bytes its reader holds besides the event (the event's own text), counted in
    // the reading's budget with the proposal's text.
    static ProposalReading readProposal(const VelmiraDialplanResponse& event, const QString& requestedName,
                                        std::size_t alsoHeld = 0);
    // Applies a finished proposal for the request about `requestedName`. False when it was
    // refused, with the reason written to the console when `write`.
    bool processDialplan(const VelmiraDialplanResponse& event, const QString& requestedName, bool write = true);
    // The same with the proposal read already.
    bool applyProposal(const VelmiraDialplanResponse& event, const ProposalReading& reading,
                       const QString& requestedName, bool write = true);
    void progressText(const QString& text);
    void stopWaiting();
    void validateDialplan();
    void editDialplan();
    void cancelDialplan();
    // Ends the live stream (the editor closed); it delivers nothing more.
    void cancelStream();

    void setRecorderFactory(RecorderFactory factory) { m_recorderFactory = std::move(factory); }
    // How long a failed request shows its error (5 s).
    void setErrorDisplayMs(int ms) { m_errorTimer.setInterval(ms); }
    bool hasStream() const { return m_stream != nullptr; }
    // The recorder while a recording runs (its waveform feeds the panel's wave), else null.
    AudioRecorder* recorder() const { return m_recorder.get(); }

private:
    void runErrorProcess(const QString& error);
    void onStreamEnded(SSESubscription* stream, const QString& error);
    void releaseRecorder();
    void dropStream();
    QCoro::Task<> transcribe(QString filePath, quint64 generation);

    state::Container& m_root;
    std::unique_ptr<SSESubscription> m_stream;
    bool m_proposalAccepted = false;
    // Bumped by each request and by reset: an older request's outcome is dropped.
    quint64 m_requestGeneration = 0;
    // Bumped by each recording and by reset: an older transcription is dropped.
    quint64 m_recordingGeneration = 0;
    RecorderFactory m_recorderFactory;
    std::unique_ptr<AudioRecorder> m_recorder;
    QTimer m_errorTimer;
    // Keeps the transport alive between the calls of a request.
    state::Subscription m_aiObservation;
    state::LifetimeGuard m_alive;
};

inline const state::Provider<VelmiraController> velmiraControllerProvider{
    .name = "velmiraController", .create = [](state::Container& c) { return std::make_unique<VelmiraController>(c); }};

} // namespace halix
