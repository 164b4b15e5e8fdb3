#pragma once

#include "components/ElidedLabel.h"
#include "components/Kit.h"
#include "controllers/music/OrvoMusicPlayerState.h"

#include <QToolButton>
#include <QWidget>

class QLabel;
class QSlider;

namespace halix::ui {

// An icon button drawn blue while enabled and grey while disabled.
class PlayerButton : public QToolButton
{
    Q_OBJECT

public:
    PlayerButton(const Icon& icon, QWidget* parent);
    void setActive(bool active);

private:
    Icon m_icon;
};

// The library dialog's player: the selected file's name, a position slider, the position
// and duration texts, and play, pause and stop. It shows and drives `state`, which the
// dialog owns.
class OrvoMusicPlayer : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSliderSteps = 1000;

    explicit OrvoMusicPlayer(OrvoMusicPlayerState& state, QWidget* parent = nullptr);

    ElidedLabel* titleLabel() const { return m_title; }
    QLabel* positionLabel() const { return m_position; }
    QLabel* durationLabel() const { return m_duration; }
    QSlider* slider() const { return m_slider; }
    PlayerButton* playButton() const { return m_play; }
    PlayerButton* pauseButton() const { return m_pause; }
    PlayerButton* stopButton() const { return m_stop; }

private:
    void refresh();

    OrvoMusicPlayerState& m_state;
    ElidedLabel* m_title;
    QSlider* m_slider;
    QLabel* m_position;
    QLabel* m_duration;
    PlayerButton* m_play;
    PlayerButton* m_pause;
    PlayerButton* m_stop;
};

} // namespace halix::ui
