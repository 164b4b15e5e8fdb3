#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QString>

#include <memory>

namespace halix {

// An audio player that plays from a byte buffer held in memory. After a stop or the end of
// the file the audio stays loaded, so resume starts it again from the beginning. Events are
// reported on the interface thread.
class AudioPlayer : public QObject
{
    Q_OBJECT

public:
    enum class State { stopped, playing, paused, completed };

    using QObject::QObject;

    // Loads `bytes` in place of the audio loaded so far, stopped: true once they can be played.
    // Bytes that cannot be played give false and leave the loaded audio and its playback as
    // they were.
    virtual QCoro::Task<bool> load(QByteArray bytes) = 0;
    virtual void resume() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void seek(qint64 milliseconds) = 0;
    virtual State state() const = 0;
    // Milliseconds; 0 while unknown.
    virtual qint64 duration() const = 0;
    virtual qint64 position() const = 0;

    // The player of the platform (QtMultimedia).
    static std::unique_ptr<AudioPlayer> create(QObject* parent = nullptr);

Q_SIGNALS:
    void durationChanged(qint64 milliseconds);
    void positionChanged(qint64 milliseconds);
    void completed();
    void stateChanged(halix::AudioPlayer::State state);
    void failed(const QString& text);
};

} // namespace halix
