#pragma once

#include "controllers/music/MusicSelectionController.h"
#include "state/Container.h"
#include "state/LifetimeGuard.h"
#include "utils/music/AudioPlayer.h"

#include <QCoroTask>
#include <QObject>

#include <memory>
#include <optional>

namespace halix {

// The state of the library dialog's player: the audio player, the last state it reported
// or the buttons set, and the duration and position of the loaded file. It plays the file
// selected in musicSelectionControllerProvider. Made and disposed with the dialog; disposal
// ends its event subscriptions and stops the playback.
class OrvoMusicPlayerState : public QObject
{
    Q_OBJECT

public:
    OrvoMusicPlayerState(state::Container& container, std::unique_ptr<AudioPlayer> player);
    ~OrvoMusicPlayerState() override;

    // Downloads the selected file and plays it, without waiting. Only the latest call plays:
    // an earlier download answered later is dropped, and so is one whose file is no longer
    // the selection. A failure is written to the console and changes nothing.
    void readMusic();
    // Stops the playback (and drops downloads in flight), without waiting.
    void stopMusic();
    void play();
    void pause();
    // Moves to a point of the slider (0 to 1); nothing while the duration is unknown.
    void seekTo(double sliderValue);

    std::optional<models::OrvoMusic> selection() const;
    std::optional<AudioPlayer::State> playerState() const { return m_playerState; }
    std::optional<qint64> duration() const { return m_duration; }
    std::optional<qint64> position() const { return m_position; }
    bool isPlaying() const { return m_playerState == AudioPlayer::State::playing; }
    bool isPaused() const { return m_playerState == AudioPlayer::State::paused; }

    // The selected file's name, or the "select a music" text.
    QString title() const;
    QString positionText() const { return timeText(m_position); }
    QString durationText() const { return timeText(m_duration); }
    double sliderValue() const { return sliderValue(m_position, m_duration); }
    bool canPlay() const { return selection().has_value() && !isPlaying(); }
    bool canPause() const { return isPlaying(); }
    bool canStop() const { return isPlaying() || isPaused(); }

    AudioPlayer& audioPlayer() { return *m_player; }

    // H:MM:SS of whole seconds (hours not padded); "0:00:00" for none.
    static QString timeText(std::optional<qint64> milliseconds);
    // position / duration when both are known and 0 < position < duration; else 0.
    static double sliderValue(std::optional<qint64> position, std::optional<qint64> duration);
    // round(value x duration) in milliseconds, halves away from zero; none without a duration.
    static std::optional<qint64> seekTarget(double sliderValue, std::optional<qint64> duration);

Q_SIGNALS:
    // The view rebuilds.
    void changed();

private:
    QCoro::Task<> readMusicTask();

    state::Container& m_root;
    std::unique_ptr<AudioPlayer> m_player;
    state::Subscription m_selection;
    std::optional<AudioPlayer::State> m_playerState;
    std::optional<qint64> m_duration;
    std::optional<qint64> m_position;
    quint64 m_ticket = 0;
    state::LifetimeGuard m_alive;
};

} // namespace halix
