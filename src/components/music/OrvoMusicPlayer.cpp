/*
 * Shows a player state and passes the user's actions back to it. Buttons and slider call the
 * state's methods without altering the display themselves; the state answers with its changed
 * signal, and refresh() then reads everything again. The state is held by reference and must
 * outlive any use of this view.
 */
#include "components/music/OrvoMusicPlayer.h"

#include "components/IconPainter.h"
#include "components/OrvoContainer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace halix::ui {

namespace {

constexpr QRgb kDisabledGrey = 0xFFB2C0C3;

QLabel* label16(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(appFont(16));
    return label;
}

} // namespace

PlayerButton::PlayerButton(const Icon& icon, QWidget* parent) : QToolButton(parent), m_icon(icon)
{
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setIconSize(QSize(24, 24));
    setFixedSize(40, 40);
    setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    setActive(false);
}

// Enabled state and icon colour are set together here, so calling setEnabled() alone would leave
// the wrong colour.
void PlayerButton::setActive(bool active)
{
    setEnabled(active);
    setIcon(tintedIcon(m_icon, color(active ? colors::primary : kDisabledGrey), QSize(24, 24)));
}

OrvoMusicPlayer::OrvoMusicPlayer(OrvoMusicPlayerState& state, QWidget* parent) : QWidget(parent), m_state(state)
{
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);

    // A long name is cut at its end with "…" and shown whole in the tooltip.
    m_title = new ElidedLabel({}, body);
    m_title->setFont(appFont(16));
    // Ignoring the width hint keeps a long title from widening the dialog, leaving the label to
    // shorten its text.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_title->setAlignment(Qt::AlignCenter);
    column->addWidget(m_title);

    m_slider = new QSlider(Qt::Horizontal, body);
    m_slider->setRange(0, kSliderSteps);
    column->addWidget(m_slider);
    // Only the administrator's moves seek; the updates from the player do not.
    connect(m_slider, &QSlider::sliderMoved, this,
            [this](int value) { m_state.seekTo(double(value) / double(kSliderSteps)); });
    // Keyboard, wheel and groove steps arrive here. SliderMove is left out because sliderMoved
    // already seeks for a drag. Qt emits this signal before value() is updated, so the new place
    // is read from sliderPosition(); halfway along the range it gives 0.5.
    connect(m_slider, &QSlider::actionTriggered, this, [this](int action) {
        if (action != QAbstractSlider::SliderMove && action != QAbstractSlider::SliderNoAction)
            m_state.seekTo(double(m_slider->sliderPosition()) / double(kSliderSteps));
    });

    auto* times = new QHBoxLayout;
    m_position = label16(body);
    m_duration = label16(body);
    times->addWidget(m_position);
    times->addStretch();
    times->addWidget(m_duration);
    column->addLayout(times);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_play = new PlayerButton(Icon::play, body);
    m_pause = new PlayerButton(Icon::pause, body);
    m_stop = new PlayerButton(Icon::stop, body);
    for (PlayerButton* button : {m_play, m_pause, m_stop})
        buttons->addWidget(button);
    buttons->addStretch();
    column->addLayout(buttons);
    connect(m_play, &QToolButton::clicked, this, [this] { m_state.play(); });
    connect(m_pause, &QToolButton::clicked, this, [this] { m_state.pause(); });
    connect(m_stop, &QToolButton::clicked, this, [this] { m_state.stopMusic(); });

    auto* container = new OrvoContainer({body}, {}, OrvoContainer::kFullWidth, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(container);

    connect(&m_state, &OrvoMusicPlayerState::changed, this, [this] { refresh(); });
    // Shows the state as it already is, since changed reports only later changes.
    refresh();
}

void OrvoMusicPlayer::refresh()
{
    m_title->setFullText(m_state.title());
    m_position->setText(m_state.positionText());
    m_duration->setText(m_state.durationText());
    // While the user holds the handle, player updates must not pull it away; the position text
    // still follows the player.
    if (!m_slider->isSliderDown()) {
        // Keeps the slider from announcing this programmatic move as a value change.
        const QSignalBlocker quiet(m_slider);
        // Rounds to the nearest step, as a plain cast could fall one short: with 100 steps, 0.29 *
        // 100 is slightly below 29 in floating point and would be cut to 28.
        m_slider->setValue(int(std::lround(m_state.sliderValue() * kSliderSteps)));
    }
    m_play->setActive(m_state.canPlay());
    m_pause->setActive(m_state.canPause());
    m_stop->setActive(m_state.canStop());
}

} // namespace halix::ui
