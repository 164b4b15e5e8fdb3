/*
 * Builds the side menu's lines and two footers and keeps them in step with the login, page and
 * configuration controllers. A tap on a line clears the table search and sets the page in the UI
 * controller; the highlight comes back through that controller's listener, which schedules
 * refresh(). setEntries() reuses the lines and headings whose keys return and discards the rest.
 * Saving and signing out first flush pending reports, then run as coroutines that check after a
 * wait whether the menu still exists.
 */
#include "components/VerticalMenu.h"

#include "components/Buttons.h"
#include "components/CompanyLogoView.h"
#include "components/DiscardWidget.h"
#include "components/ElidedLabel.h"
#include "components/IconButton.h"
#include "components/IconPainter.h"
#include "components/OrvoDialog.h"
#include "components/PendingReports.h"
#include "components/PlainScrollArea.h"
#include "components/RunWhileDisabled.h"
#include "components/SaveFeedbackManager.h"
#include "components/TranslatedLabel.h"
#include "components/WidgetUtils.h"
#include "controllers/AccountConfigController.h"
#include "controllers/LoginController.h"
#include "controllers/TablePageSearchController.h"
#include "controllers/UIController.h"
#include "controllers/UnsavedChangesController.h"
#include "i18n/Translation.h"
#include "models/SaveFeedbackContent.h"
#include "state/Container.h"
#include "utils/ApiUtils.h"
#include "utils/Console.h"
#include "utils/NotificationUtils.h"
#include "utils/Tasks.h"

#include <QAbstractButton>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace halix::ui {

namespace {

// Shows the footer's unsaved-changes line while the site's document has unsaved edits.
void showUnsavedState(QWidget* footer, state::Container& ref)
{
    if (!footer)
        return;
    // The line is found by object name, so the name set in makeSiteFooter() must stay the same, or
    // its visibility silently stops following the document.
    if (auto* indicator = footer->findChild<QWidget*>(QStringLiteral("unsavedIndicator")))
        indicator->setVisible(ref.get(accountConfigControllerProvider).hasUnsavedChanges());
}

constexpr QRgb kMenuBackground = kColorDarkSlate;
constexpr QRgb kMenuText = kColorLightGrey;
// fromRgba() keeps the alpha byte of the constant; the plain QColor constructor from a QRgb would
// drop it.
const QColor kDivider = QColor::fromRgba(kColorMidGrey);

// The pill of the sign-out button of a company session.
class PillButton : public QAbstractButton
{
public:
    // Icon and text are child widgets in a row layout, which also gives the button its size hint.
    PillButton(SVGIcon icon, const QString& labelKey)
    {
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 16, 16, 16);
        row->setSpacing(8);
        row->addWidget(new IconLabel(icon, QColor::fromRgba(kMenuText), QSize(16, 16)));
        auto* label = new TranslatedLabel(labelKey);
        label->setFont(appFont(16));
        label->setObjectName(QStringLiteral("pillLabel"));
        row->addWidget(label);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The gradient runs from the bottom-left corner to the top-right one.
        QLinearGradient gradient(QPointF(0, height()), QPointF(width(), 0));
        gradient.setColorAt(0, QColor::fromRgba(kColorDarkSlateTranslucent));
        gradient.setColorAt(1, QColor::fromRgba(kColorPrimary));
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 20, 20);
        painter.fillPath(path, gradient);
    }
};

} // namespace

// `page` must not be null. It is moved into m_page before the body runs, so the body reads m_page
// only. An icon name that iconFromName() does not know shows the home icon.
MenuPageLine::MenuPageLine(PagePtr page, bool current, QWidget* parent)
    : QWidget(parent), m_page(std::move(page)), m_current(current)
{
    setObjectName(QStringLiteral("menuLine"));
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(32, 8, 16, 8);
    row->setSpacing(16);
    m_icon =
        new IconLabel(iconFromName(m_page->icon()).value_or(SVGIcon::home), QColor::fromRgba(kMenuText), QSize(16, 16));
    row->addWidget(m_icon);
    // A title longer than the menu is cut with an ellipsis.
    m_title = new ElidedLabel(getTranslation(m_page->title()));
    m_title->setObjectName(QStringLiteral("menuLineTitle"));
    m_title->setFont(appFont(16, true));
    row->addWidget(m_title, 1);
}

void MenuPageLine::setPage(PagePtr page)
{
    // Compared before the move below, which leaves `page` empty. The new page object is stored
    // even when title and icon are equal, so that a later tap opens the new one.
    const bool sameLook = m_page->title() == page->title() && m_page->icon() == page->icon();
    m_page = std::move(page);
    if (sameLook)
        return;
    m_icon->setIcon(iconFromName(m_page->icon()).value_or(SVGIcon::home), QColor::fromRgba(kMenuText));
    m_title->setFullText(getTranslation(m_page->title()));
}

void MenuPageLine::setCurrent(bool current)
{
    // refresh() calls this on each line, so an unchanged state must not cost a repaint.
    if (current == m_current)
        return;
    m_current = current;
    update();
}

void MenuPageLine::changeEvent(QEvent* event)
{
    // The label holds text that is already translated, so a language change has to look the title
    // up again.
    if (event->type() == QEvent::LanguageChange)
        m_title->setFullText(getTranslation(m_page->title()));
    QWidget::changeEvent(event);
}

// A mouse click ends here too, so calling this has the same effect as a click.
void MenuPageLine::tap()
{
    Q_EMIT tapped();
}

void MenuPageLine::paintEvent(QPaintEvent*)
{
    // The current line and a hovered one look alike; any other line paints nothing and lets what
    // lies behind it show.
    if (!m_current && !m_hovered)
        return;
    QPainter painter(this);
    QLinearGradient gradient(QPointF(0, 0), QPointF(width(), 0));
    gradient.setColorAt(0, QColor::fromRgba(kColorPrimary));
    // Ends in the same colour as the menu background, so the highlight fades out to the right.
    gradient.setColorAt(1, QColor::fromRgba(kColorDarkSlate));
    painter.fillRect(rect(), gradient);
}

void MenuPageLine::mouseReleaseEvent(QMouseEvent* event)
{
    // Qt sends the release to the widget where the press began, even when the pointer has left it.
    // The position test lets the user drag off the line to cancel.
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

// `ref` is kept as a reference and must outlive the menu.
VerticalMenu::VerticalMenu(state::Container& ref, QWidget* dialogParent)
    : m_ref(ref), m_dialogParent(dialogParent), m_refresh([this] { refresh(); })
{
    setObjectName(QStringLiteral("verticalMenu"));
    setFixedWidth(300);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("menuHeader"));
    // paintEvent() draws its divider at this same height, so both must change together. The
    // margins of 8 above and below leave 150 - 16 = 134, the number given to the logo view.
    header->setFixedHeight(150);
    auto* headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(16, 8, 16, 8);
    headerLayout->addWidget(new CompanyLogoView(ref, 134), 0, Qt::AlignCenter);
    column->addWidget(header);

    auto* scroll = new PlainScrollArea(nullptr, PlainScrollArea::Axes::VerticalOnly);
    scroll->setObjectName(QStringLiteral("menuScroll"));
    m_lines = new QWidget;
    m_linesLayout = new QVBoxLayout(m_lines);
    m_linesLayout->setContentsMargins(0, 0, 0, 0);
    m_linesLayout->setSpacing(0);
    scroll->setWidget(m_lines);
    column->addWidget(scroll, 1);

    // Both footers stay in the column for good; refresh() shows one of them, and the hidden one
    // takes no room. They must exist before refresh() runs, since it uses them unchecked.
    m_siteFooter = makeSiteFooter();
    m_companyFooter = makeCompanyFooter();
    column->addWidget(m_siteFooter);
    column->addWidget(m_companyFooter);

    // Login and page changes can alter lines and footers, so both schedule a full refresh. A
    // configuration change touches just the unsaved line, which the third listener updates
    // directly.
    m_subscriptions.push_back(ref.get(loginControllerProvider).listen([this] { m_refresh.schedule(); }));
    m_subscriptions.push_back(ref.get(uiControllerProvider).listen([this] { m_refresh.schedule(); }));
    m_subscriptions.push_back(
        ref.get(accountConfigControllerProvider).listen([this] { showUnsavedState(m_siteFooter, m_ref); }));
    // Picks the right footer now, without waiting for a first change in a controller.
    refresh();
}

VerticalMenu::~VerticalMenu()
{
    // Runs before the members are destroyed, so a save still waiting finds its watch expired and
    // returns without using the menu.
    m_alive.end();
}

void VerticalMenu::setEntries(PagePtr home, QList<MenuCategory> categories)
{
    QHash<QString, MenuPageLine*> spare;
    // The key joins id and title: page "a" titled "b" gives "a|b". A page whose title changed
    // therefore counts as a new line.
    for (MenuPageLine* line : std::as_const(m_lineOrder))
        spare.insert(line->page()->pageId() + QLatin1Char('|') + line->page()->title(), line);
    // Headings still in this copy at the end belong to categories that are gone.
    QHash<QString, TranslatedLabel*> spareHeadings = m_headings;
    m_headings.clear();
    m_lineOrder.clear();
    // Take the items out; the kept widgets go back in the new order.
    while (QLayoutItem* item = m_linesLayout->takeAt(0))
        delete item;

    m_home = std::move(home);
    m_categories = std::move(categories);
    m_linesLayout->addSpacing(8);
    // A null home is allowed and leaves out both the line and the gap below it.
    if (m_home) {
        m_linesLayout->addWidget(lineFor(m_home, spare));
        m_linesLayout->addSpacing(16);
    }
    for (const MenuCategory& category : std::as_const(m_categories)) {
        // Skipped before its heading is taken, so a category that has lost its last page has its
        // old heading discarded below.
        if (category.pages.isEmpty())
            continue;
        // take() gives null for a title that had no heading yet.
        TranslatedLabel* heading = spareHeadings.take(category.title);
        if (!heading) {
            heading = new TranslatedLabel(category.title, m_lines);
            heading->setObjectName(QStringLiteral("menuCategory"));
            heading->setFont(appFont(18, true));
            heading->setContentsMargins(32, 0, 0, 4);
        }
        m_headings.insert(category.title, heading);
        m_linesLayout->addWidget(heading);
        heading->show();
        for (const PagePtr& page : category.pages)
            m_linesLayout->addWidget(lineFor(page, spare));
        m_linesLayout->addSpacing(16);
    }
    // Takes the spare height, so that a short list stays at the top.
    m_linesLayout->addStretch(1);
    // These lines are out of the layout but still children of m_lines; left alone, they would stay
    // on screen at their old place.
    for (MenuPageLine* line : std::as_const(spare))
        discardWidget(line);
    for (TranslatedLabel* heading : std::as_const(spareHeadings))
        discardWidget(heading);
    // New lines are built as not current, so the highlight has to be set again here.
    refresh();
}

// Taking the line out of `spare` keeps it from being used twice and from being discarded
// afterwards. Each call appends to m_lineOrder, so calls must come in display order.
MenuPageLine* VerticalMenu::lineFor(const PagePtr& page, QHash<QString, MenuPageLine*>& spare)
{
    MenuPageLine* line = spare.take(page->pageId() + QLatin1Char('|') + page->title());
    if (line) {
        line->setPage(page);
    } else {
        line = new MenuPageLine(page, false, m_lines);
        // Connected only when the line is created, so a reused line still reports a tap once. The
        // page is read at the time of the tap, which gives the one setPage() stored last.
        connect(line, &MenuPageLine::tapped, this, [this, line] {
            // The search is cleared first, so listeners of the page change find it already empty.
            m_ref.get(tablePageSearchControllerProvider).resetSearch();
            setCurrentPage(line->page());
        });
    }
    line->show();
    m_lineOrder.append(line);
    return line;
}

void VerticalMenu::refresh()
{
    const PagePtr current = m_ref.get(uiControllerProvider).get();
    const QString currentTitle = current ? current->title() : QString();
    // Lines are matched by title, not by id, so pages sharing a title light up together. Without a
    // current page the title compared is empty, and no titled line is marked.
    for (MenuPageLine* line : std::as_const(m_lineOrder))
        line->setCurrent(line->page()->title() == currentTitle);
    const auto& login = m_ref.get(loginControllerProvider);
    // The subscription taken below has an empty callback, because holding it is its whole use. The
    // active() test keeps the same one through repeated refreshes.
    const bool site = login.isSiteLoggedIn();
    // The table search lives while somebody is signed in: the next session starts without it.
    if (!site && !login.isCompanyLoggedIn())
        m_keepSearch.reset();
    else if (!m_keepSearch.active())
        m_keepSearch = m_ref.get(tablePageSearchControllerProvider).listen([] {});
    // The company footer is also the one shown while nobody is signed in.
    m_siteFooter->setVisible(site);
    m_companyFooter->setVisible(!site);
    // The divider above the footer follows whichever footer is shown, so the menu itself must
    // repaint.
    update();
}

QWidget* VerticalMenu::footer() const
{
    // isVisibleTo() ignores whether the menu itself is on screen. isVisible() would be false for
    // both footers of a hidden menu and always pick the company one.
    return m_siteFooter->isVisibleTo(this) ? m_siteFooter : m_companyFooter;
}

void VerticalMenu::setCurrentPage(const PagePtr& page)
{
    // The lines are not touched here; their highlight follows from the controller's listener.
    m_ref.get(uiControllerProvider).set(page);
}

QList<MenuPageLine*> VerticalMenu::lines() const
{
    return m_lineOrder;
}

QWidget* VerticalMenu::makeSiteFooter()
{
    // Made without a parent; the constructor's layout gives it one.
    auto* footer = new QWidget;
    footer->setObjectName(QStringLiteral("menuFooter"));
    auto* column = new QVBoxLayout(footer);
    column->setContentsMargins(16, 16, 16, 16);
    auto* unsaved = new TranslatedLabel(QStringLiteral("unsaved_changes.indicator"));
    unsaved->setObjectName(QStringLiteral("unsavedIndicator"));
    unsaved->setAlignment(Qt::AlignCenter);
    column->addWidget(unsaved);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    column->addLayout(row);
    auto* apply = ButtonUtils::generateIconButton(SVGIcon::cloud_check, QStringLiteral("shared.save_and_apply"));
    apply->setObjectName(QStringLiteral("saveAndApplyButton"));
    // This only opens the confirmation; nothing is saved until the user accepts it.
    connect(apply, &IconButton::tapped, this, [this] { saveAndApply(); });
    auto* saveButton = ButtonUtils::generateIconButton(SVGIcon::floppy_disk, QStringLiteral("shared.save"));
    saveButton->setObjectName(QStringLiteral("saveButton"));
    m_saveButton = saveButton;
    // save() is passed as a function and not started here, so runWhileDisabled() decides when it
    // begins.
    connect(saveButton, &IconButton::tapped, this, [this] {
        runWhileDisabled(
            m_saveButton, [this] { return save(); }, this);
    });
    auto* logoutButton = ButtonUtils::generateIconButton(SVGIcon::logout, QStringLiteral("shared.logout"));
    logoutButton->setObjectName(QStringLiteral("logoutButton"));
    connect(logoutButton, &IconButton::tapped, this, [this] { logout(); });
    row->addWidget(apply);
    row->addStretch(1);
    row->addWidget(saveButton);
    row->addStretch(1);
    row->addWidget(logoutButton);
    // Uses the local footer because m_siteFooter is still null while this method runs.
    showUnsavedState(footer, m_ref);
    return footer;
}

QWidget* VerticalMenu::makeCompanyFooter()
{
    auto* footer = new QWidget;
    // Both footers and both sign-out buttons share their object names, so a lookup by name should
    // start from footer() to reach the one shown.
    footer->setObjectName(QStringLiteral("menuFooter"));
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(16, 16, 16, 16);
    auto* logoutButton = new PillButton(SVGIcon::logout, QStringLiteral("shared.logout"));
    connect(logoutButton, &QAbstractButton::clicked, this, [this] { logout(); });
    logoutButton->setObjectName(QStringLiteral("logoutButton"));
    row->addStretch(1);
    row->addWidget(logoutButton);
    row->addStretch(1);
    return footer;
}

QCoro::Task<> VerticalMenu::save()
{
    // Edits still in their quiet period must reach the document before it is saved.
    flushAllPendingReports();
    state::LifetimeGuard::Watch alive = m_alive.watch();
    // The catch block may run after the menu is gone, so it uses this reference and no member.
    state::Container& root = m_ref;
    try {
        // Without a site session the throw lands in the catch below, and the user gets the same
        // error notice as for a failed call.
        const auto site = m_ref.get(loginControllerProvider).siteState();
        if (!site)
            throw std::runtime_error("no site session");
        const SaveFeedback feedback = co_await m_ref.get(accountConfigControllerProvider).save(site->token);
        if (alive.expired())
            co_return;
        // A save can finish without an exception and still not succeed; that result gets a dialog
        // with its details, while exceptions get the general error notice.
        if (feedback.isSuccess())
            NotificationUtils::displaySuccess(root, QStringLiteral("notifications.success.save"));
        else
            showFeedback(feedback, false);
    } catch (const std::exception& e) {
        Console::write(QStringLiteral("Erreur lors de la sauvegarde : ") + QString::fromUtf8(e.what()));
        NotificationUtils::displayError(root);
    }
}

void VerticalMenu::saveAndApply()
{
    const QColor blue = color(colors::primary);
    auto* action = new LabeledActionButton(QStringLiteral("shared.save_and_apply"), true, SVGIcon::cloud_check, blue);
    action->setObjectName(QStringLiteral("confirmSaveAndApply"));
    // m_dialogParent turns null when its widget is destroyed; the menu's own window then takes its
    // place, as it does when none was given.
    auto* dialog =
        ConfirmationDialog::Text({action}, new IconLabel(SVGIcon::cloud_check, color(colors::lightGrey), {24, 24}),
                                 getTranslation(QStringLiteral("shared.confirm_action")),
                                 getTranslation(QStringLiteral("shared.save_and_apply")), blue,
                                 m_dialogParent ? m_dialogParent.data() : window());
    dialog->setObjectName(QStringLiteral("saveAndApplyDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The dialog deletes itself on closing, so the handler holds it through a pointer that turns
    // null.
    QPointer<ConfirmationDialog> guard(dialog);
    connect(action, &LabeledActionButton::tapped, this, [this, guard, action] {
        runWhileDisabled(
            action, [this, guard] { return confirmedSaveAndApply(guard.data()); }, this);
    });
    // open() returns at once; the work goes on in the handler above.
    dialog->open();
}

QCoro::Task<> VerticalMenu::confirmedSaveAndApply(QWidget* dialogWidget)
{
    flushAllPendingReports();
    // The user may close the dialog while the call runs, so it is checked again before each
    // close().
    QPointer<QWidget> dialog(dialogWidget);
    state::LifetimeGuard::Watch alive = m_alive.watch();
    state::Container& root = m_ref;
    try {
        const auto site = m_ref.get(loginControllerProvider).siteState();
        if (!site)
            throw std::runtime_error("no site session");
        const SaveFeedback feedback = co_await m_ref.get(accountConfigControllerProvider).saveAndApply(site->token);
        if (alive.expired())
            co_return;
        if (feedback.isSuccess()) {
            NotificationUtils::displaySuccess(root, QStringLiteral("notifications.success.save_apply"));
            if (dialog)
                dialog->close();
        } else {
            // The confirmation goes away first, so the feedback dialog does not open on top of it.
            if (dialog)
                dialog->close();
            showFeedback(feedback, true);
        }
    } catch (const std::exception& e) {
        // The confirmation is not closed in this branch, so it stays open after an error.
        Console::write(QStringLiteral("Erreur lors du sauvegarde & applique : ") + QString::fromUtf8(e.what()));
        NotificationUtils::displayError(root);
    }
}

void VerticalMenu::showFeedback(const SaveFeedback& feedback, bool applied)
{
    // `applied` is true after a save-and-apply and false after a plain save.
    auto* dialog = new SaveFeedbackManager(m_ref, saveFeedbackContent(feedback, applied),
                                           m_dialogParent ? m_dialogParent.data() : window());
    dialog->setObjectName(QStringLiteral("saveFeedbackDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

namespace {
// Signs out once the unsaved edits, if any, were saved or discarded.
QCoro::Task<> logoutAfterGuard(QPointer<VerticalMenu> menu, state::Container* ref)
{
    // A false answer leaves the session as it is. The same holds when the menu was destroyed
    // during the question.
    const bool proceed = co_await ref->get(unsavedChangesControllerProvider).confirmLeave();
    if (!proceed || !menu)
        co_return;
    co_await ref->get(loginControllerProvider).logout();
    // Checked again because the menu may have gone during the second wait; the logout itself is
    // done by then.
    if (menu)
        Q_EMIT menu->loggedOut();
}
} // namespace

void VerticalMenu::logout()
{
    // An edit still in its quiet period counts among the unsaved ones.
    flushAllPendingReports();
    // The end of the session is announced by loggedOut(), so a caller must not take the return of
    // this method for it.
    startDetached(logoutAfterGuard(QPointer<VerticalMenu>(this), &m_ref), this);
}

void VerticalMenu::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(kMenuBackground));
    painter.setPen(kDivider);
    painter.drawLine(0, 150, width(), 150);
    if (QWidget* shown = footer()) {
        // The footer is a direct child, so its geometry is in the menu's coordinates: an 80 high
        // footer in a 900 high menu gives 820.
        const int y = shown->geometry().top();
        painter.drawLine(0, y, width(), y);
    }
}

} // namespace halix::ui
