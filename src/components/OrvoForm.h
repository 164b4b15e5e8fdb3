#pragma once

#include "components/FlowLayout.h"

#include <QWidget>

namespace halix::ui {

// A form whose children flow along rows, wrapping when the width is used up. It never
// validates by itself; keyboard focus moves through the fields in the order of the children.
class OrvoForm : public QWidget
{
    Q_OBJECT

public:
    using Spread = FlowLayout::Spread;

    explicit OrvoForm(const QList<QWidget*>& children = {}, Spread spread = Spread::SpaceAround,
                      int verticalPadding = 8, QWidget* parent = nullptr);

    void addChild(QWidget* child);
    FlowLayout* flow() const { return m_layout; }

private:
    FlowLayout* m_layout;
    QWidget* m_last = nullptr;
};

} // namespace halix::ui
