#pragma once

#include "components/Kit.h"

#include <QWidget>

class QVBoxLayout;

namespace halix::ui {

// The frame of an internal codes box: a rounded border, a 48-high header with an icon and the
// translated title, then a scrolling list of rows, with room for a floating button.
class CodesBox : public QWidget
{
public:
    CodesBox(const Icon& icon, const QString& titleKey, QWidget* parent = nullptr);

    QVBoxLayout* rows() const { return m_rows; }
    // Removes every row.
    void clearRows();
    // Puts `button` at the bottom right, over the list.
    void setFloatingButton(QWidget* button);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeButton();

    QVBoxLayout* m_rows;
    QWidget* m_button = nullptr;
};

} // namespace halix::ui
