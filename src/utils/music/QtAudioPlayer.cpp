/*
 * Plays audio from memory through QMediaPlayer and passes its signals on as those of AudioPlayer.
 * A load is a coroutine: it tries the bytes in a temporary player, waits for the verdict and only
 * then swaps the source of the real player. The object may be destroyed during that wait, so the
 * coroutine checks that it still exists before touching it again.
 */
#include "utils/music/QtAudioPlayer.h"

#include <QCoroSignal>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace halix {

namespace {

// Never gives State::completed: a player that reached the end reports stopped here, and the
// completed() signal tells the two apart.
AudioPlayer::State stateOf(QMediaPlayer::PlaybackState state)
{
    switch (state) {
    case QMediaPlayer::PlayingState:
        return AudioPlayer::State::playing;
    case QMediaPlayer::PausedState:
        return AudioPlayer::State::paused;
    case QMediaPlayer::StoppedState:
        break;
    }
    return AudioPlayer::State::stopped;
}

} // namespace

std::unique_ptr<AudioPlayer> AudioPlayer::create(QObject* parent)
{
    return std::make_unique<QtAudioPlayer>(parent);
}

QtAudioPlayer::QtAudioPlayer(QObject* parent) : AudioPlayer(parent)
{
    m_player.setAudioOutput(&m_output);
    connect(&m_player, &QMediaPlayer::durationChanged, this, &AudioPlayer::durationChanged);
    connect(&m_player, &QMediaPlayer::positionChanged, this, &AudioPlayer::positionChanged);
    connect(&m_player, &QMediaPlayer::playbackStateChanged, this,
            [this](QMediaPlayer::PlaybackState state) { Q_EMIT stateChanged(stateOf(state)); });
    connect(&m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia)
            Q_EMIT completed();
    });
    connect(&m_player, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString& text) { Q_EMIT failed(text); });
}

QtAudioPlayer::~QtAudioPlayer()
{
    // Cut first, so that the stop below cannot send signals out of an object being destroyed.
    disconnect(&m_player, nullptr, this, nullptr);
    m_player.stop();
    // The buffer is a child of this object and is deleted only by the QObject destructor, after
    // the members are gone. Until then the player must not hold on to it.
    m_player.setSourceDevice(nullptr);
}

QCoro::Task<bool> QtAudioPlayer::load(QByteArray bytes)
{
    // Becomes null if the player is destroyed while the coroutine is suspended.
    QPointer<QtAudioPlayer> self(this);
    {
        // Declared before `probe` and therefore destroyed after it, so the probe never outlives
        // its data.
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QMediaPlayer probe;
        bool failed = false;
        connect(&probe, &QMediaPlayer::errorOccurred, &probe, [&failed] { failed = true; });
        probe.setSourceDevice(&buffer, QUrl(QStringLiteral("music.mp3")));
        QTimer deadline;
        deadline.setSingleShot(true);
        deadline.start(kLoadTimeoutMs);
        // A status change need not settle the matter: loading, for example, wakes the wait and the
        // loop goes round again. It ends on loaded, invalid, an error or the deadline.
        while (!failed && deadline.isActive() && probe.mediaStatus() != QMediaPlayer::LoadedMedia &&
               probe.mediaStatus() != QMediaPlayer::InvalidMedia) {
            co_await qCoro(&probe, &QMediaPlayer::mediaStatusChanged, std::chrono::milliseconds(kLoadTimeoutMs));
        }
        const bool playable = !failed && probe.mediaStatus() == QMediaPlayer::LoadedMedia;
        probe.setSourceDevice(nullptr);
        if (!playable) {
            if (self)
                Q_EMIT self->failed(probe.errorString().isEmpty() ? QStringLiteral("unplayable audio")
                                                                  : probe.errorString());
            co_return false;
        }
    }
    if (!self)
        co_return false;
    setSource(bytes);
    co_return true;
}

void QtAudioPlayer::setSource(const QByteArray& bytes)
{
    m_player.stop();
    QBuffer* previous = m_buffer;
    m_buffer = new QBuffer(this);
    // QBuffer takes new data only while closed, so this has to come before open().
    m_buffer->setData(bytes);
    m_buffer->open(QIODevice::ReadOnly);
    // The name only hints at the format.
    m_player.setSourceDevice(m_buffer, QUrl(QStringLiteral("music.mp3")));
    // Released only after the player has moved to the new buffer, and through the event loop
    // rather than at once. There is none at the first load.
    if (previous)
        previous->deleteLater();
}

void QtAudioPlayer::resume()
{
    m_player.play();
}

void QtAudioPlayer::pause()
{
    m_player.pause();
}

void QtAudioPlayer::stop()
{
    m_player.stop();
}

void QtAudioPlayer::seek(qint64 milliseconds)
{
    m_player.setPosition(milliseconds);
}

AudioPlayer::State QtAudioPlayer::state() const
{
    return stateOf(m_player.playbackState());
}

qint64 QtAudioPlayer::duration() const
{
    return m_player.duration();
}

qint64 QtAudioPlayer::position() const
{
    return m_player.position();
}

} // namespace halix
