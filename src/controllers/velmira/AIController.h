#pragma once

#include "controllers/velmira/VelmiraController.h"
#include "models/AccountConfig.h"
#include "models/velmira/VelmiraDialplanResponse.h"
#include "state/Container.h"
#include "state/Holder.h"
#include "utils/SSEClient.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <exception>
#include <memory>
#include <optional>

namespace halix {

// The assistant's two calls to the operator. Its own value is not used.
class AIController : public state::Holder<bool>
{
public:
    explicit AIController(state::Container& container) : m_root(container) {}

    // Opens the event stream of a proposal for the selected dialplan and returns it once
    // its head came with a 2xx status; its events then act on the assistant. Throws
    // std::runtime_error "createOrUpdateDialplan error : ..." when no dialplan is selected,
    // the token cannot be refreshed or the stream does not open.
    QCoro::Task<std::unique_ptr<SSESubscription>> createOrUpdateDialplan(models::AccountConfig config, QString request,
                                                                         std::optional<QString> sessionID = {});
    // The transcription of a WAV recording. Throws std::runtime_error with the failure text.
    QCoro::Task<QString> speechToText(QString filePath);

    // The stream's address below `apiBase`; each value is percent-encoded whole.
    static QUrl requestUrl(const QUrl& apiBase, const QString& request, const std::optional<QString>& sessionID,
                           const QString& dialplanName);
    // A copy without the passwords of users, devices, rooms, groups and the voicemail.
    static models::AccountConfig withoutSecrets(models::AccountConfig config);
    // Acts on the events of `stream`, opened for `dialplanName`, until it ends; writes its
    // failure to the console.
    static void watchStream(state::Container& container, SSESubscription& stream, const QString& dialplanName);
    // Acts on the data of one stream event of the request for `dialplanName`, written to the
    // console when `write`. False for data that is no assistant event, or a proposal refused.
    static bool handleEvent(state::Container& container, const QString& data, const QString& dialplanName,
                            bool write = true);
    // The data of an event read as an assistant event and, for a finished dialplan, its proposal
    // read for `dialplanName`: the slow part of handleEvent, safe on any thread.
    struct ReadEvent
    {
        std::optional<VelmiraDialplanResponse> response;
        // Why the data is no assistant event.
        std::exception_ptr failure;
        std::optional<VelmiraController::ProposalReading> proposal;
    };
    static ReadEvent readEvent(const QString& data, const QString& dialplanName);
    // The rest of handleEvent, on the interface thread; a withheld event is written as such.
    static bool applyEvent(state::Container& container, const SSEModel& event, const ReadEvent& read,
                           const QString& dialplanName, bool write = true);
    // A stream reads an event with more data on a worker thread, and holds the events after it
    // meanwhile; a smaller one takes less than a millisecond to read.
    static constexpr qsizetype kMaxEventCharsReadInline = 16 * 1024;
    // A stream that sends this many events in a row that are not assistant events is ended.
    static constexpr int kMaxIgnoredEventsInARow = 1000;
    // So is a stream once this many of its events, and more than half of them, were not.
    static constexpr int kMinIgnoredEventsForShare = 100;
    // The console lines of the events of one stream (one per event, two for an event that is no
    // assistant event); the events past them are counted in one summary line when it ends.
    static constexpr int kConsoleLinesPerStream = 12;

    // How long the streams of later requests may wait (SSELimits by default).
    void setStreamLimits(const SSELimits& limits) { m_streamLimits = limits; }

private:
    state::Container& m_root;
    SSELimits m_streamLimits;
};

inline const state::Provider<AIController> aIControllerProvider{
    .name = "aIController", .create = [](state::Container& c) { return std::make_unique<AIController>(c); }};

} // namespace halix
