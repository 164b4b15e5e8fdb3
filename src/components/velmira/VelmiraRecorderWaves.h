#pragma once

#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace halix {
class AudioRecorder;
}

namespace halix::ui {

// The live wave of the recording: the recorder's latest 256 levels, drawn again at every
// frame while shown.
class VelmiraRecorderWaves : public QWidget
{
public:
    explicit VelmiraRecorderWaves(QWidget* parent = nullptr);

    // Follows that recorder's waveform (none: a flat wave).
    void setRecorder(AudioRecorder* recorder);
    void setSamples(QList<qreal> samples);
    const QList<qreal>& samples() const { return m_samples; }
    bool isTicking() const { return m_ticker.isActive(); }

    QSize sizeHint() const override { return {400, 48}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer m_ticker;
    QList<qreal> m_samples;
    QPointer<AudioRecorder> m_recorder;
    QMetaObject::Connection m_connection;
};

} // namespace halix::ui
