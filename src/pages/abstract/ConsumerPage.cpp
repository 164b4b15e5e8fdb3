/*
 * Wraps a page's content in a frame without margins, so that the body fills the whole page slot;
 * build() asks for new content on each call.
 */
#include "pages/abstract/ConsumerPage.h"

#include <QVBoxLayout>

namespace halix::ui {

PageFrame::PageFrame(QWidget* body) : m_body(body)
{
    setObjectName(QStringLiteral("pageFrame"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(body, 1);
}

QWidget* ConsumerPage::build(const PageContext& context) const
{
    return new PageFrame(getContent(context));
}

QWidget* PlaceholderPage::getContent(const PageContext&) const
{
    auto* area = new QWidget;
    area->setObjectName(QStringLiteral("emptyPageArea"));
    return area;
}

} // namespace halix::ui
