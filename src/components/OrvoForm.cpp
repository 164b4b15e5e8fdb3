/*
 * Hands a list of children to a wrapping layout, the constructor and later callers alike going
 * through addChild so that Tab order follows layout order.
 */
#include "components/OrvoForm.h"

namespace halix::ui {

OrvoForm::OrvoForm(const QList<QWidget*>& children, Spread spread, int verticalPadding, QWidget* parent)
    : QWidget(parent), m_layout(new FlowLayout(this, spread, 16, verticalPadding))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    for (QWidget* child : children)
        addChild(child);
}

void OrvoForm::addChild(QWidget* child)
{
    // The layout step comes first: it puts the child inside this form, and setTabOrder needs both
    // widgets in the same window.
    m_layout->addWidget(child);
    if (m_last)
        QWidget::setTabOrder(m_last, child);
    m_last = child;
}

} // namespace halix::ui
