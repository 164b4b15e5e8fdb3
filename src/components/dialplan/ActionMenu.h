#pragma once

#include "components/Kit.h"

#include <QWidget>

class QVBoxLayout;

namespace halix::ui {

class LabeledActionButton;

// The editor's pop-up menu: a column of labelled buttons on a rounded panel, over a backdrop
// that dims the whole window and takes every click. Choosing an entry, a click on the backdrop
// or Escape closes it, and a closed menu deletes itself.
class ActionMenu : public QWidget
{
    Q_OBJECT

public:
    // The menu covers `window` (a top-level widget) once shown.
    explicit ActionMenu(QWidget* window);

    // Adds an entry; the caller connects its `tapped`, which closes the menu first.
    LabeledActionButton* addEntry(const QString& labelKey, Icon icon, const QColor& color);
    QList<LabeledActionButton*> entries() const { return m_entries; }

    // Shows the menu with the column's centre `offset` from the centre of `anchor` (in the
    // coordinates of `from`), kept inside the window.
    void popup(const QWidget* from, const QRectF& anchor, QPoint offset);
    // The panel holding the entries, in the menu's coordinates.
    QRect panelRect() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_panel;
    QVBoxLayout* m_column;
    QList<LabeledActionButton*> m_entries;
};

} // namespace halix::ui
