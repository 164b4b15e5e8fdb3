#include "components/VerticalMenu.h"

#include "components/Buttons.h"
#include "components/ElidedLabel.h"
#include "components/IconPainter.h"
#include "components/OrvoDialog.h"
#include "components/SaveFeedbackManager.h"
#include "components/WidgetUtils.h"
#include "controllers/AccountConfigController.h"
#include "controllers/AdminConfigController.h"
#include "controllers/LoginController.h"
#include "controllers/OptionsController.h"
#include "controllers/TablePageSearchController.h"
#include "controllers/UIController.h"
#include "controllers/UnsavedChangesController.h"
#include "i18n/Translation.h"
#include "models/SaveFeedbackContent.h"
#include "models/UserRights.h"
#include "pages/CompanyHomePage.h"
#include "pages/PageRegistry.h"
#include "pages/PageWidgets.h"
#include "pages/SiteHomePage.h"
#include "state/Container.h"
#include "utils/ApiUtils.h"
#include "utils/Console.h"
#include "utils/NotificationUtils.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace halix::ui {

namespace {

// Shows the footer's unsaved-changes line while the site's document has unsaved edits.
void showUnsavedState(QWidget* footer, state::Container& ref)
{
    if (!footer)
        return;
    if (auto* indicator = footer->findChild<QWidget*>(QStringLiteral("unsavedIndicator")))
        indicator->setVisible(ref.get(accountConfigControllerProvider).hasUnsavedChanges());
}


constexpr QRgb kMenuBackground = 0xFF2D3436;
constexpr QRgb kMenuText = 0xFFDFE6E9;
constexpr QRgb kCategoryColor = 0xFF0984E3;
const QColor kDivider(0x63, 0x6E, 0x72);

// A page of the site menu and what lets it show.
struct SiteMenuEntry
{
    QString id;
    QString title;
    QString icon;
    std::optional<UserRights> right; // none: the conference option decides
};

struct SiteMenuCategory
{
    QString title;
    QList<SiteMenuEntry> entries;
};

const QList<SiteMenuCategory>& siteMenu()
{
    static const QList<SiteMenuCategory> table = {
        {QStringLiteral("shared.company"),
         {{pageIds::global, QStringLiteral("global"), QStringLiteral("web"), UserRights::global},
          {pageIds::devices, QStringLiteral("devices"), QStringLiteral("phone"), UserRights::phones},
          {pageIds::users, QStringLiteral("users"), QStringLiteral("user"), UserRights::users},
          {pageIds::groups, QStringLiteral("groups"), QStringLiteral("user_multiple_group"), UserRights::groups},
          {pageIds::conferences, QStringLiteral("conferences"), QStringLiteral("group_meeting_call"), std::nullopt},
          {pageIds::contacts, QStringLiteral("contacts"), QStringLiteral("user_identifier_card"),
           UserRights::directory},
          {pageIds::hotel, QStringLiteral("hotel"), QStringLiteral("building"), UserRights::limited}}},
        {QStringLiteral("shared.routing"),
         {{pageIds::dialplans, QStringLiteral("dialplans"), QStringLiteral("hierarchy"), UserRights::showDialplan},
          {pageIds::incomingRoutes, QStringLiteral("inbound_routes"), QStringLiteral("route"),
           UserRights::incomingRoutes},
          {pageIds::internalCodes, QStringLiteral("internal_codes"), QStringLiteral("steps_number"),
           UserRights::internalCodes},
          {pageIds::favourites, QStringLiteral("favourites"), QStringLiteral("star"), UserRights::favorites}}},
        {QStringLiteral("shared.utilities"),
         {{pageIds::configSummary, QStringLiteral("config_summary"), QStringLiteral("task_list"),
           UserRights::configurationSummary},
          {pageIds::callLog, QStringLiteral("call_log"), QStringLiteral("journal"), UserRights::callLog}}},
    };
    return table;
}

QString failureText(const std::exception& e)
{
    if (auto api = dynamic_cast<const ApiError*>(&e))
        return api->text();
    return QString::fromUtf8(e.what());
}

// The pill of the sign-out button of a company session.
class PillButton : public QWidget
{
public:
    PillButton(SVGIcon icon, const QString& labelKey, std::function<void()> onTap) : m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 16, 16, 16);
        row->setSpacing(8);
        row->addWidget(new IconLabel(icon, QColor::fromRgba(kMenuText), QSize(16, 16)));
        auto* label = new TranslatedLabel(labelKey);
        label->setFont(appFont(16));
        label->setStyleSheet(QStringLiteral("color: #DFE6E9; background: transparent;"));
        row->addWidget(label);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradient(QPointF(0, height()), QPointF(width(), 0));
        gradient.setColorAt(0, QColor::fromRgba(0xC82D3436));
        gradient.setColorAt(1, QColor::fromRgba(0xFF0984E3));
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 20, 20);
        painter.fillPath(path, gradient);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

SaveFeedbackView feedbackView(const SaveFeedback& feedback, bool applied)
{
    const SaveFeedbackContent content = saveFeedbackContent(feedback, applied);
    SaveFeedbackView view;
    view.applied = applied;
    view.statusLine = content.statusLine;
    view.hasAlerts = content.hasAlerts;
    view.copyText = content.copyText;
    for (const auto& line : content.lines)
        view.lines.append({line.kind == SaveFeedbackContent::Kind::error ? SaveFeedbackView::Kind::error
                                                                         : SaveFeedbackView::Kind::warning,
                           line.text, line.messageKey});
    return view;
}

} // namespace

MenuPageLine::MenuPageLine(PageInterfacePtr page, std::function<void()> onTap, bool current, QWidget* parent)
    : QWidget(parent), m_page(std::move(page)), m_onTap(std::move(onTap)), m_current(current)
{
    setObjectName(QStringLiteral("menuLine"));
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(32, 8, 16, 8);
    row->setSpacing(16);
    row->addWidget(new IconLabel(m_page->svgIcon(), QColor::fromRgba(kMenuText), QSize(16, 16)));
    // A title longer than the menu is cut with an ellipsis.
    m_title = new ElidedLabel(getTranslation(m_page->title()));
    m_title->setObjectName(QStringLiteral("menuLineTitle"));
    m_title->setFont(appFont(16, true));
    m_title->setStyleSheet(QStringLiteral("color: #DFE6E9; background: transparent;"));
    row->addWidget(m_title, 1);
}

void MenuPageLine::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        m_title->setFullText(getTranslation(m_page->title()));
    QWidget::changeEvent(event);
}

void MenuPageLine::tap()
{
    if (m_onTap)
        m_onTap();
}

void MenuPageLine::paintEvent(QPaintEvent*)
{
    if (!m_current && !m_hovered)
        return;
    QPainter painter(this);
    QLinearGradient gradient(QPointF(0, 0), QPointF(width(), 0));
    gradient.setColorAt(0, QColor::fromRgba(0xFF0984E3));
    gradient.setColorAt(1, QColor::fromRgba(0xFF2D3436));
    painter.fillRect(rect(), gradient);
}

void MenuPageLine::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        tap();
}

void MenuPageLine::enterEvent(QEnterEvent*)
{
    m_hovered = true;
    update();
}

void MenuPageLine::leaveEvent(QEvent*)
{
    m_hovered = false;
    update();
}

VerticalMenu::VerticalMenu(state::Container& ref, QWidget* dialogParent) : m_ref(ref), m_dialogParent(dialogParent)
{
    setObjectName(QStringLiteral("verticalMenu"));
    setFixedWidth(300);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("menuHeader"));
    header->setFixedHeight(150);
    auto* headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(16, 8, 16, 8);
    headerLayout->addWidget(new CompanyLogoView(ref, 134), 0, Qt::AlignCenter);
    column->addWidget(header);

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("menuScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(
        QStringLiteral("QScrollArea#menuScroll, QScrollArea#menuScroll > QWidget > QWidget"
                       " { background: transparent; }"
                       "QScrollArea#menuScroll QScrollBar:vertical { width: 6px; background: transparent;"
                       " margin: 0; }"
                       "QScrollArea#menuScroll QScrollBar::handle:vertical { background: #636E72;"
                       " border-radius: 3px; min-height: 24px; }"
                       "QScrollArea#menuScroll QScrollBar::add-line:vertical,"
                       " QScrollArea#menuScroll QScrollBar::sub-line:vertical { height: 0; }"));
    m_lines = new QWidget;
    m_linesLayout = new QVBoxLayout(m_lines);
    m_linesLayout->setContentsMargins(0, 0, 0, 0);
    m_linesLayout->setSpacing(0);
    scroll->setWidget(m_lines);
    column->addWidget(scroll, 1);

    auto* footerHost = new QWidget;
    m_footerSlot = new QVBoxLayout(footerHost);
    m_footerSlot->setContentsMargins(0, 0, 0, 0);
    column->addWidget(footerHost);

    auto queue = [this] {
        if (m_rebuildQueued)
            return;
        m_rebuildQueued = true;
        std::weak_ptr<bool> alive = m_alive;
        QMetaObject::invokeMethod(
            this,
            [this, alive] {
                if (alive.expired())
                    return;
                m_rebuildQueued = false;
                rebuild();
            },
            Qt::QueuedConnection);
    };
    m_subscriptions.push_back(ref.get(loginControllerProvider).listen(queue));
    m_subscriptions.push_back(ref.get(uiControllerProvider).listen(queue));
    m_subscriptions.push_back(ref.get(optionsControllerProvider).listen(queue));
    m_subscriptions.push_back(ref.get(adminConfigControllerProvider).listen(queue));
    m_subscriptions.push_back(
        ref.get(accountConfigControllerProvider).listen([this] { showUnsavedState(m_footer, m_ref); }));
    // Keeps the table search alive while somebody is signed in.
    m_subscriptions.push_back(ref.get(tablePageSearchControllerProvider).listen([] {}));
    rebuild();
}

VerticalMenu::~VerticalMenu()
{
    m_alive.reset();
}

QList<MenuCategory> VerticalMenu::categories() const
{
    const auto& login = m_ref.get(loginControllerProvider);
    if (login.isSiteLoggedIn())
        return getSiteCategories();
    if (login.isCompanyLoggedIn())
        return getCompanyCategories();
    return {};
}

QList<MenuCategory> VerticalMenu::getSiteCategories() const
{
    const Options options = m_ref.get(optionsControllerProvider).get();
    const auto& params = m_ref.get(adminConfigControllerProvider).get();
    const std::optional<json::OrderedMap<bool>> rights = params ? params->userRigths : std::nullopt;
    const auto site = m_ref.get(loginControllerProvider).siteState();
    const bool restricted = site && site->isClient;

    QList<MenuCategory> categories;
    for (const SiteMenuCategory& category : siteMenu()) {
        MenuCategory made{category.title, {}};
        for (const SiteMenuEntry& entry : category.entries) {
            const bool listed = entry.right ? isPageAllowed(restricted, rights, *entry.right) : options.conf;
            if (listed)
                made.pages.append(PageRegistry::create(entry.id, entry.title, entry.icon));
        }
        categories.append(made);
    }
    return categories;
}

QList<MenuCategory> VerticalMenu::getCompanyCategories() const
{
    return {{QStringLiteral("shared.configuration"), {makeTreePage(false)}}};
}

void VerticalMenu::setCurrentPage(const PagePtr& page)
{
    m_ref.get(uiControllerProvider).set(page);
}

QList<MenuPageLine*> VerticalMenu::lines() const
{
    QList<MenuPageLine*> found;
    for (QWidget* child : m_lines->findChildren<QWidget*>(QStringLiteral("menuLine")))
        if (auto* line = dynamic_cast<MenuPageLine*>(child))
            found.append(line);
    return found;
}

QWidget* VerticalMenu::makeLine(const PageInterfacePtr& page, bool current)
{
    return new MenuPageLine(
        page,
        [this, page] {
            m_ref.get(tablePageSearchControllerProvider).resetSearch();
            setCurrentPage(page);
        },
        current);
}

void VerticalMenu::rebuild()
{
    while (QLayoutItem* item = m_linesLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const auto& login = m_ref.get(loginControllerProvider);
    const PagePtr current = m_ref.get(uiControllerProvider).get();
    const QString currentTitle = current ? current->title() : QString();

    m_linesLayout->addSpacing(8);
    PageInterfacePtr home;
    if (login.isSiteLoggedIn())
        home = std::make_shared<SiteHomePage>();
    else
        home = std::make_shared<CompanyHomePage>();
    m_linesLayout->addWidget(makeLine(home, currentTitle == QLatin1String("homepage")));
    m_linesLayout->addSpacing(16);

    for (const MenuCategory& category : categories()) {
        if (category.pages.isEmpty())
            continue;
        auto* heading = new TranslatedLabel(category.title);
        heading->setObjectName(QStringLiteral("menuCategory"));
        heading->setFont(appFont(18, true));
        heading->setStyleSheet(QStringLiteral("color: #0984E3; background: transparent;"));
        heading->setContentsMargins(32, 0, 0, 4);
        m_linesLayout->addWidget(heading);
        for (const PageInterfacePtr& page : category.pages)
            m_linesLayout->addWidget(makeLine(page, page->title() == currentTitle));
        m_linesLayout->addSpacing(16);
    }
    m_linesLayout->addStretch(1);

    delete m_footer;
    m_footer = makeFooter();
    m_footerSlot->addWidget(m_footer);
}

QWidget* VerticalMenu::makeFooter()
{
    const bool site = m_ref.get(loginControllerProvider).isSiteLoggedIn();
    auto* footer = new QWidget;
    footer->setObjectName(QStringLiteral("menuFooter"));
    auto* column = new QVBoxLayout(footer);
    column->setContentsMargins(16, 16, 16, 16);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    if (site) {
        auto* unsaved = new TranslatedLabel(QStringLiteral("unsaved_changes.indicator"));
        unsaved->setObjectName(QStringLiteral("unsavedIndicator"));
        unsaved->setAlignment(Qt::AlignCenter);
        unsaved->setStyleSheet(QStringLiteral("color: #FDCB6E; font-weight: bold;"));
        column->addWidget(unsaved);
        auto* apply = ButtonUtils::generateIconButton(
            SVGIcon::cloud_check, [this] { saveAndApply(); }, QStringLiteral("shared.save_and_apply"));
        apply->setObjectName(QStringLiteral("saveAndApplyButton"));
        auto* saveButton = ButtonUtils::generateIconButton(
            SVGIcon::floppy_disk, [this] { save(); }, QStringLiteral("shared.save"));
        saveButton->setObjectName(QStringLiteral("saveButton"));
        auto* logoutButton = ButtonUtils::generateIconButton(
            SVGIcon::logout, [this] { logout(); }, QStringLiteral("shared.logout"));
        logoutButton->setObjectName(QStringLiteral("logoutButton"));
        row->addWidget(apply);
        row->addStretch(1);
        row->addWidget(saveButton);
        row->addStretch(1);
        row->addWidget(logoutButton);
    } else {
        auto* logoutButton = new PillButton(SVGIcon::logout, QStringLiteral("shared.logout"), [this] { logout(); });
        logoutButton->setObjectName(QStringLiteral("logoutButton"));
        row->addStretch(1);
        row->addWidget(logoutButton);
        row->addStretch(1);
    }
    column->addLayout(row);
    showUnsavedState(footer, m_ref);
    return footer;
}

QCoro::Task<> VerticalMenu::save()
{
    std::weak_ptr<bool> alive = m_alive;
    try {
        const auto site = m_ref.get(loginControllerProvider).siteState();
        if (!site)
            throw std::runtime_error("no site session");
        const SaveFeedback feedback = co_await m_ref.get(accountConfigControllerProvider).save(site->token);
        if (alive.expired())
            co_return;
        if (feedback.isSuccess())
            NotificationUtils::displaySuccess(QStringLiteral("notifications.success.save"));
        else
            showFeedback(feedback, false);
    } catch (const std::exception& e) {
        Console::write(QStringLiteral("Erreur lors de la sauvegarde : ") + failureText(e));
        NotificationUtils::displayError();
    }
}

void VerticalMenu::saveAndApply()
{
    const QColor blue = color(colors::primary);
    auto* action =
        new LabeledActionButton(QStringLiteral("shared.save_and_apply"), true, SVGIcon::cloud_check, blue, {});
    action->setObjectName(QStringLiteral("confirmSaveAndApply"));
    auto* dialog =
        ConfirmationDialog::Text({action}, new IconLabel(SVGIcon::cloud_check, color(colors::lightGrey), {24, 24}),
                                 getTranslation(QStringLiteral("shared.confirm_action")),
                                 getTranslation(QStringLiteral("shared.save_and_apply")), blue,
                                 m_dialogParent ? m_dialogParent.data() : window());
    dialog->setObjectName(QStringLiteral("saveAndApplyDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<ConfirmationDialog> guard(dialog);
    action->setOnPressed([this, guard] { confirmedSaveAndApply(guard.data()); });
    dialog->open();
}

QCoro::Task<> VerticalMenu::confirmedSaveAndApply(QWidget* dialogWidget)
{
    QPointer<QWidget> dialog(dialogWidget);
    std::weak_ptr<bool> alive = m_alive;
    try {
        const auto site = m_ref.get(loginControllerProvider).siteState();
        if (!site)
            throw std::runtime_error("no site session");
        const SaveFeedback feedback = co_await m_ref.get(accountConfigControllerProvider).saveAndApply(site->token);
        if (alive.expired())
            co_return;
        if (feedback.isSuccess()) {
            NotificationUtils::displaySuccess(QStringLiteral("notifications.success.save_apply"));
            if (dialog)
                dialog->close();
        } else {
            if (dialog)
                dialog->close();
            showFeedback(feedback, true);
        }
    } catch (const std::exception& e) {
        Console::write(QStringLiteral("Erreur lors du sauvegarde & applique : ") + failureText(e));
        NotificationUtils::displayError();
    }
}

void VerticalMenu::showFeedback(const SaveFeedback& feedback, bool applied)
{
    auto* dialog =
        new SaveFeedbackManager(feedbackView(feedback, applied), m_dialogParent ? m_dialogParent.data() : window());
    dialog->setObjectName(QStringLiteral("saveFeedbackDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

namespace {
// Signs out once the unsaved edits, if any, were saved or discarded.
QCoro::Task<> logoutAfterGuard(QPointer<VerticalMenu> menu, state::Container* ref)
{
    const bool proceed = co_await ref->get(unsavedChangesControllerProvider).confirmLeave();
    if (!proceed || !menu)
        co_return;
    ref->get(loginControllerProvider).logout();
    menu->setCurrentPage(makeTreePage(true));
}
} // namespace

void VerticalMenu::logout()
{
    startDetached(logoutAfterGuard(QPointer<VerticalMenu>(this), &m_ref));
}


void VerticalMenu::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(kMenuBackground));
    painter.setPen(kDivider);
    painter.drawLine(0, 150, width(), 150);
    if (m_footer) {
        const int y = m_footer->parentWidget()->geometry().top();
        painter.drawLine(0, y, width(), y);
    }
}

} // namespace halix::ui
