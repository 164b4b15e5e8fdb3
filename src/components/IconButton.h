#pragma once

#include "components/Kit.h"

#include <QWidget>

class QToolButton;

namespace halix::ui {

// The rounded icon button of the menu footer: a 48 x 48 gradient box holding a round tool
// button under a translated tooltip. It emits `tapped` when clicked.
class IconButton : public QWidget
{
    Q_OBJECT

public:
    IconButton(const Icon& icon, const QString& labelKey, QWidget* parent = nullptr);

    QToolButton* button() const { return m_button; }

Q_SIGNALS:
    void tapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QToolButton* m_button;
    QString m_labelKey;
};

} // namespace halix::ui
