#pragma once

#include "constants/SVGIcon.h"
#include "models/velmira/VelmiraStatus.h"

#include <QAbstractButton>
#include <QRegion>
#include <QWidget>

#include <array>
#include <optional>

class QLabel;

namespace halix::ui {

class IconLabel;

// The assistant's avatar as a button: the avatar picture on the bubble's gradient, its
// corners following the panel's state and anchor.
class VelmiraAvatarButton : public QAbstractButton
{
public:
    explicit VelmiraAvatarButton(bool anchoredRight, QWidget* parent = nullptr);
    void setOpened(bool opened);
    // Which corners are rounded: top left, top right, bottom right, bottom left.
    std::array<bool, 4> roundedCorners() const;
    QSize sizeHint() const override { return {72, 72}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_anchoredRight;
    bool m_opened = false;
};

// The speech bubble of the assistant beside its avatar: what it says now, with an icon.
class VelmiraBubble : public QWidget
{
    Q_OBJECT
public:
    explicit VelmiraBubble(bool anchoredRight, QWidget* parent = nullptr);

    void setStatus(const VelmiraStatus& status);
    // The row's width; the speech box wraps its text within what is left beside the avatar.
    void setRowWidth(int width);
    // Hides the speech box, leaving the avatar alone.
    void setSpeechShown(bool shown);

    // The translation key of the text shown when no display text is set.
    static QString textKey(const VelmiraStatus& status);
    // The icon of the speech box, or none.
    static std::optional<SVGIcon> icon(const VelmiraStatus& status);

    QString text() const;
    std::optional<SVGIcon> shownIcon() const { return m_icon; }
    VelmiraAvatarButton* avatar() const { return m_avatar; }
    // What the bubble draws (the speech box and the avatar), in its own coordinates.
    QRegion shownRegion() const;

Q_SIGNALS:
    void avatarPressed();
    // The speech box or the avatar moved, changed size, or was shown or hidden.
    void shownRegionChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* m_speech;
    IconLabel* m_iconLabel;
    QLabel* m_text;
    VelmiraAvatarButton* m_avatar;
    std::optional<SVGIcon> m_icon;
    VelmiraStatus m_status;
};

} // namespace halix::ui
