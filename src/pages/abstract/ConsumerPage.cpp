#include "pages/abstract/ConsumerPage.h"

#include "components/OrvoAppBar.h"
#include "components/VerticalMenu.h"
#include "controllers/LoginController.h"
#include "i18n/Translation.h"
#include "state/Container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace halix::ui {

namespace {

// The app bar keeps the page's title in the interface language.
class PageAppBarHost : public QObject
{
public:
    PageAppBarHost(OrvoAppBar* bar, SVGIcon icon, QString titleKey)
        : QObject(bar), m_bar(bar), m_icon(icon), m_key(std::move(titleKey))
    {
        bar->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_bar && event->type() == QEvent::LanguageChange)
            m_bar->setTitle(m_icon, getTranslation(m_key));
        return false;
    }

private:
    OrvoAppBar* m_bar;
    SVGIcon m_icon;
    QString m_key;
};

} // namespace

PageFrame::PageFrame(const PageContext& context, const PageInterface& page, QWidget* body, bool signedIn) : m_body(body)
{
    setObjectName(QStringLiteral("pageFrame"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    if (signedIn && context.verticalMenu)
        m_menu = context.verticalMenu();
    if (m_menu) {
        row->addWidget(m_menu);
        m_menu->show();
    }
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (signedIn) {
        m_appBar = OrvoAppBar::String(page.svgIcon(), getTranslation(page.title()), {}, this);
        new PageAppBarHost(m_appBar, page.svgIcon(), page.title());
        column->addWidget(m_appBar);
    }
    column->addWidget(body, 1);
    row->addLayout(column, 1);
}

PageFrame::~PageFrame()
{
    // The menu lives for the whole run: hand it back before this frame's children go.
    if (m_menu && m_menu->parentWidget() == this) {
        m_menu->hide();
        QWidget* host = window() != this ? window() : nullptr;
        m_menu->setParent(host);
    }
}

QWidget* ConsumerPage::build(const PageContext& context) const
{
    const bool signedIn = !context.container().get(loginControllerProvider).get().isEmpty();
    QWidget* body = getContent(context);
    return new PageFrame(context, *this, body, signedIn);
}

QWidget* PlaceholderPage::getContent(const PageContext&) const
{
    auto* area = new QWidget;
    area->setObjectName(QStringLiteral("emptyPageArea"));
    return area;
}

} // namespace halix::ui
