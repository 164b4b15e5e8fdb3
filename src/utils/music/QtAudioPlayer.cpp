#include "utils/music/QtAudioPlayer.h"

#include <QUrl>

namespace halix {

namespace {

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
    disconnect(&m_player, nullptr, this, nullptr);
    m_player.stop();
    m_player.setSourceDevice(nullptr);
}

void QtAudioPlayer::setSource(const QByteArray& bytes)
{
    m_player.stop();
    QBuffer* previous = m_buffer;
    m_buffer = new QBuffer(this);
    m_buffer->setData(bytes);
    m_buffer->open(QIODevice::ReadOnly);
    // The name only hints at the format.
    m_player.setSourceDevice(m_buffer, QUrl(QStringLiteral("music.mp3")));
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
