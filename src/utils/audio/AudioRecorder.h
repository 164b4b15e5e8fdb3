#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

namespace halix {

// Records the microphone into one WAV file. start truncates the file and writes into it
// alone; stop finalises it, so the file is one complete recording once stop returned.
// Signals come on the interface thread.
class AudioRecorder : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // False (and `failed` not emitted) when capture cannot start.
    virtual bool start(const QString& path) = 0;
    // Stops capturing and completes the file; true when it is well formed.
    virtual bool stop() = 0;
    virtual bool isRecording() const = 0;

    // The recorder of the platform (QtMultimedia).
    static std::unique_ptr<AudioRecorder> create(QObject* parent = nullptr);

Q_SIGNALS:
    // The latest 256 levels (0 to 1) of the captured sound, oldest first: one for each 20 ms
    // of audio, added as the time held reaches it.
    void waveform(const QList<qreal>& levels);
    void failed(const QString& text);
};

} // namespace halix
