#pragma once

#include "utils/music/AudioPlayer.h"

#include <QList>

#include <memory>

namespace halix::test {

// An audio player that records what it is told and reports what the test makes it report.
class FakeAudioPlayer : public AudioPlayer
{
public:
    // Bytes starting with "bad" cannot be played.
    QCoro::Task<bool> load(QByteArray bytes) override
    {
        if (bytes.startsWith("bad"))
            co_return false;
        sources.append(bytes);
        m_position = 0;
        co_return true;
    }
    void resume() override { setState(State::playing); }
    void pause() override { setState(State::paused); }
    void stop() override
    {
        ++*stops;
        m_position = 0;
        setState(State::stopped);
    }
    void seek(qint64 milliseconds) override { seeks.append(milliseconds); }
    State state() const override { return m_state; }
    qint64 duration() const override { return m_duration; }
    qint64 position() const override { return m_position; }

    // What a real player reports.
    void reportDuration(qint64 ms)
    {
        m_duration = ms;
        Q_EMIT durationChanged(ms);
    }
    void reportPosition(qint64 ms)
    {
        m_position = ms;
        Q_EMIT positionChanged(ms);
    }
    void reportEnd()
    {
        m_state = State::stopped;
        Q_EMIT completed();
    }

    QList<QByteArray> sources;
    QList<qint64> seeks;
    std::shared_ptr<int> stops = std::make_shared<int>(0); // outlives the player

private:
    void setState(State state)
    {
        m_state = state;
        Q_EMIT stateChanged(state);
    }

    State m_state = State::stopped;
    qint64 m_duration = 0;
    qint64 m_position = 0;
};

} // namespace halix::test
