/*
 * Keeps a view-ready copy of the audio player's state, duration and position, refreshed by the
 * player's signals and by the buttons, and announces updates through one signal. Reading a file
 * runs as a detached coroutine that downloads, loads and then resumes. Because it suspends twice,
 * it checks after each wait that the object lives, that its ticket is still the latest and that
 * the selection is the same. Stopping raises the same ticket counter, which is how it cancels a
 * read in flight.
 */
#include "controllers/music/OrvoMusicPlayerState.h"

#include "controllers/LoginController.h"
#include "controllers/music/MusicController.h"
#include "i18n/Translation.h"
#include "utils/Console.h"

#include <cmath>

namespace halix {

OrvoMusicPlayerState::OrvoMusicPlayerState(state::Container& container, std::unique_ptr<AudioPlayer> player)
    : m_root(container), m_player(std::move(player))
{
    // The selection is not cached here, but title() and canPlay() depend on it, so a new selection
    // must also make the view rebuild.
    m_selection = m_root.get(musicSelectionControllerProvider).listen([this] { Q_EMIT changed(); });
    connect(m_player.get(), &AudioPlayer::durationChanged, this, [this](qint64 ms) {
        m_duration = ms;
        Q_EMIT changed();
    });
    connect(m_player.get(), &AudioPlayer::positionChanged, this, [this](qint64 ms) {
        m_position = ms;
        Q_EMIT changed();
    });
    // The end of a file rewinds the shown position to 0 and keeps the duration, so the slider
    // returns to its start while the total time stays visible.
    connect(m_player.get(), &AudioPlayer::completed, this, [this] {
        m_playerState = AudioPlayer::State::stopped;
        m_position = 0;
        Q_EMIT changed();
    });
    connect(m_player.get(), &AudioPlayer::stateChanged, this, [this](AudioPlayer::State state) {
        m_playerState = state;
        Q_EMIT changed();
    });
    connect(m_player.get(), &AudioPlayer::failed, this,
            [](const QString& text) { Console::write(QStringLiteral("OrvoMusicPlayer error : ") + text); });
}

OrvoMusicPlayerState::~OrvoMusicPlayerState()
{
    // The order matters: ending the guard first makes a suspended readMusicTask return before it
    // touches members, and disconnecting before stop() keeps the player's last signals from
    // reaching an object being destroyed.
    m_alive.end();
    disconnect(m_player.get(), nullptr, this, nullptr);
    m_player->stop();
}

std::optional<models::OrvoMusic> OrvoMusicPlayerState::selection() const
{
    return m_root.get(musicSelectionControllerProvider).get();
}

QString OrvoMusicPlayerState::title() const
{
    if (const auto music = selection())
        return music->name;
    return getTranslation(QStringLiteral("music_manager.select_music"));
}

void OrvoMusicPlayerState::readMusic()
{
    // The task is a parameter, not a capture, so the coroutine frame owns it after the temporary
    // lambda is gone. Nobody awaits this coroutine, so exceptions have to be caught here.
    [](QCoro::Task<> task) -> QCoro::Task<> {
        try {
            co_await std::move(task);
        } catch (const std::exception& e) {
            Console::write(QStringLiteral("OrvoMusicPlayer error : ") + QString::fromUtf8(e.what()));
        }
    }(readMusicTask());
}

QCoro::Task<> OrvoMusicPlayerState::readMusicTask()
{
    // Two quick calls take tickets 1 and 2; when the first download answers, 1 no longer equals
    // m_ticket and its bytes are dropped.
    const quint64 ticket = ++m_ticket;
    state::LifetimeGuard::Watch alive = m_alive.watch();
    if (!m_root.get(loginControllerProvider).siteState())
        throw std::runtime_error("readMusic: no site session");
    const auto music = selection();
    if (!music)
        co_return;
    auto download = MusicController::downloadMusic(m_root, music->musicId);
    const QByteArray bytes = co_await std::move(download);
    // The guard is tested first: once it has expired, the short circuit avoids reading m_ticket
    // and the selection from a destroyed object.
    if (alive.expired() || ticket != m_ticket || selection() != music)
        co_return;
    // Bytes the player cannot play leave it as it was: a file that played plays on.
    auto loading = m_player->load(bytes);
    if (!co_await std::move(loading))
        co_return;
    // Loading suspended again, so a stop, a newer read or another selection may have come in
    // between; without this check the file would start anyway.
    if (alive.expired() || ticket != m_ticket || selection() != music)
        co_return;
    m_player->resume();
    m_playerState = m_player->state();
    // A duration of 0 or less does not overwrite the value that durationChanged may already have
    // delivered.
    if (const qint64 duration = m_player->duration(); duration > 0)
        m_duration = duration;
    m_position = m_player->position();
    Q_EMIT changed();
}

void OrvoMusicPlayerState::stopMusic()
{
    ++m_ticket;
    m_player->stop();
    m_playerState = AudioPlayer::State::stopped;
    m_position = 0;
    Q_EMIT changed();
}

void OrvoMusicPlayerState::play()
{
    m_player->resume();
    // Set at once so the buttons switch without waiting for the player's stateChanged.
    m_playerState = AudioPlayer::State::playing;
    Q_EMIT changed();
}

void OrvoMusicPlayerState::pause()
{
    m_player->pause();
    m_playerState = AudioPlayer::State::paused;
    Q_EMIT changed();
}

// Leaves m_position alone; the slider follows when the player reports its new position.
void OrvoMusicPlayerState::seekTo(double value)
{
    if (const auto target = seekTarget(value, m_duration))
        m_player->seek(*target);
}

QString OrvoMusicPlayerState::timeText(std::optional<qint64> milliseconds)
{
    // Integer division drops the fraction: 3725999 ms gives 3725 s, shown as 1:02:05.
    const qint64 seconds = milliseconds ? *milliseconds / 1000 : 0;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg((seconds % 3600) / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

double OrvoMusicPlayerState::sliderValue(std::optional<qint64> position, std::optional<qint64> duration)
{
    // Passing these tests implies a duration above 0, so the division is defined. A position equal
    // to the duration gives 0, not 1.
    if (!position || !duration || *position <= 0 || *position >= *duration)
        return 0;
    return double(*position) / double(*duration);
}

std::optional<qint64> OrvoMusicPlayerState::seekTarget(double sliderValue, std::optional<qint64> duration)
{
    if (!duration)
        return std::nullopt;
    // For example, 0.5 of 180001 ms is 90000.5, which rounds to 90001.
    return std::llround(sliderValue * double(*duration));
}

} // namespace halix
