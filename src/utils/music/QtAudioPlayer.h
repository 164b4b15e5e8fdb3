#pragma once

#include "utils/music/AudioPlayer.h"

#include <QAudioOutput>
#include <QBuffer>
#include <QMediaPlayer>

namespace halix {

// QMediaPlayer with a QAudioOutput, fed from a QBuffer. Without an audio device it still
// loads and reports; the sound goes nowhere. New bytes are first tried in a player of their
// own, so that bytes it cannot play never replace what plays.
class QtAudioPlayer : public AudioPlayer
{
public:
    explicit QtAudioPlayer(QObject* parent = nullptr);
    ~QtAudioPlayer() override;

    QCoro::Task<bool> load(QByteArray bytes) override;
    void resume() override;
    void pause() override;
    void stop() override;
    void seek(qint64 milliseconds) override;
    State state() const override;
    qint64 duration() const override;
    qint64 position() const override;

    // How long a load may take before the bytes count as unplayable.
    static constexpr int kLoadTimeoutMs = 10000;

private:
    void setSource(const QByteArray& bytes);

    QMediaPlayer m_player;
    QAudioOutput m_output;
    QBuffer* m_buffer = nullptr;
};

} // namespace halix
