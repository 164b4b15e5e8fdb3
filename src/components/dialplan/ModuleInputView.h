#pragma once

#include "models/dialplan/io/ModuleInput.h"

#include <QWidget>

namespace halix::ui {

// One input slot above a module view: the tile of the module that leads here on a connector
// bar, or the grey "+" tile of NoInput. A tap on a module's tile is reported.
class ModuleInputView : public QWidget
{
    Q_OBJECT
public:
    explicit ModuleInputView(ModuleInput input, QWidget* parent = nullptr);

    const ModuleInput& input() const { return m_input; }
    // The 67 x 64 box of the tile, in widget coordinates.
    QRectF tileBox() const;
    QSize sizeHint() const override;

Q_SIGNALS:
    void tapped(std::shared_ptr<const halix::DialplanModule> module);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ModuleInput m_input;
};

} // namespace halix::ui
