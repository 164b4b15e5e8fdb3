#pragma once

#include "models/dialplan/DialplanModule.h"

#include <QAbstractButton>

namespace halix::ui {

// The favourite star of a module panel: kColorPostalDark when the module is shared or the
// pointer is over it, light grey otherwise. A tap is reported; the panel toggles the flag.
class ModuleFavIcon : public QAbstractButton
{
public:
    explicit ModuleFavIcon(QWidget* parent = nullptr);

    void setShared(bool shared);
    bool isShared() const { return m_shared; }
    bool isHovered() const { return m_hovered; }
    // The star's colour as drawn now.
    QColor starColor() const;
    QSize sizeHint() const override { return {36, 36}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_shared = false;
    bool m_hovered = false;
};

} // namespace halix::ui
