#include "components/velmira/VelmiraRecorderWaves.h"

#include "components/music/WavePainter.h"
#include "utils/audio/AudioRecorder.h"

#include <QPainter>

namespace halix::ui {

VelmiraRecorderWaves::VelmiraRecorderWaves(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("recorderWaves"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setMinimumHeight(48);
    m_ticker.setInterval(16);
    connect(&m_ticker, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

void VelmiraRecorderWaves::setRecorder(AudioRecorder* recorder)
{
    if (recorder == m_recorder)
        return;
    disconnect(m_connection);
    m_recorder = recorder;
    m_samples.clear();
    if (recorder)
        m_connection = connect(recorder, &AudioRecorder::waveform, this,
                               [this](const QList<qreal>& levels) { m_samples = levels; });
}

void VelmiraRecorderWaves::setSamples(QList<qreal> samples)
{
    m_samples = std::move(samples);
    update();
}

void VelmiraRecorderWaves::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setClipRect(rect());
    WavePainter::paint(p, size(), m_samples);
}

void VelmiraRecorderWaves::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_ticker.start();
}

void VelmiraRecorderWaves::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_ticker.stop();
}

} // namespace halix::ui
