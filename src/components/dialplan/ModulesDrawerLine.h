#pragma once

#include "models/dialplan/DialplanModule.h"

#include <QWidget>

namespace halix::ui {

class ModulesDrawer;

// One line of the modules drawer: a category title, or a template module with its 40 x 40
// square (the drag handle) and its translated name. A tap or a drag goes to the drawer.
class ModulesDrawerLine : public QWidget
{
    Q_OBJECT
public:
    ModulesDrawerLine(ModulePtr templ, bool isTitle, QString titleText, ModulesDrawer* drawer,
                      QWidget* parent = nullptr);

    bool isTitle() const { return m_isTitle; }
    const ModulePtr& templ() const { return m_templ; }
    QString text() const;
    bool isHovered() const { return m_hovered; }
    // The drag handle, in line coordinates.
    QRect squareRect() const;
    // The module's name as drawn: its font (bold while hovered), its box, and the text cut
    // with an ellipsis to that box in that font.
    QFont nameFont() const;
    QRectF nameBox() const;
    QString shownName() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ModulePtr m_templ;
    bool m_isTitle;
    QString m_titleText;
    ModulesDrawer* m_drawer;
    bool m_hovered = false;
    bool m_pressed = false;
    QPointF m_pressPoint;
};

} // namespace halix::ui
