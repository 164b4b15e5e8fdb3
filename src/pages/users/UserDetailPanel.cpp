/*
 * Shows one user's details in three tabs whose contents are built when first opened. showTab() is
 * the common path for the initial tab and for later clicks: it records the index, has ensureTab()
 * build the content if needed, then brings the tab bar and the stack into step. Changes in the
 * followed controllers or the language go through refresh(), which passes the current user to the
 * tabs built so far.
 */
#include "pages/users/UserDetailPanel.h"

#include "components/DiscardWidget.h"
#include "components/IconPainter.h"
#include "components/LanguageFollower.h"
#include "controllers/AccountConfigController.h"
#include "controllers/AdminConfigController.h"
#include "controllers/music/MusicController.h"
#include "pages/abstract/DetailTabs.h"
#include "pages/users/UserInformationsFields.h"
#include "pages/users/UserSupervisionFields.h"
#include "pages/users/UserTelephonyFields.h"

#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace halix::ui {

using models::User;

UserDetailPanel::UserDetailPanel(const PageContext& context, QString username, QWidget* parent)
    : QWidget(parent), UserRecord(context.container(), std::move(username)), m_context(context)
{
    setObjectName(QStringLiteral("userDetail"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_tabs = makeDetailTabs(this, {{Icon::info, QStringLiteral("shared.informations")},
                                   {Icon::phone, QStringLiteral("users.telephony")},
                                   {Icon::heartrate_magnify, QStringLiteral("shared.supervision")}});
    layout->addWidget(m_tabs);
    m_stack = new QStackedWidget(this);
    // Empty pages hold the places, so that a stack index equals its tab index before the real
    // content exists.
    for (int i = 0; i < m_tabs->count(); ++i)
        m_stack->addWidget(new QWidget);
    layout->addWidget(m_stack, 1);

    state::Container& ref = context.container();
    m_subscriptions.push_back(ref.get(accountConfigControllerProvider).listen([this] { refresh(); }));
    m_subscriptions.push_back(ref.get(adminConfigControllerProvider).listen([this] { refresh(); }));
    // The message pickers show the library's record of a stored music name.
    m_subscriptions.push_back(ref.get(musicControllerProvider).listen([this] { refresh(); }));
    // The tabs' choices are made again in the new language.
    LanguageFollower::onChange(this, [this] { refresh(); });

    // The tab chosen while the panel stays open; the view sets the first when it opens.
    const int first = m_context.detailTab ? qBound(0, *m_context.detailTab, m_tabs->count() - 1) : 0;
    // Runs before the signal is connected, so moving the tab bar here does not call showTab() a
    // second time. A remembered index is already bounded: with three tabs, 7 becomes 2.
    showTab(first);
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) { showTab(index); });
}

void UserDetailPanel::showTab(int index)
{
    if (m_context.detailTab)
        *m_context.detailTab = index;
    ensureTab(index);
    // When a click brought us here the bar is already on this index, and the test avoids setting
    // it again.
    if (m_tabs->currentIndex() != index)
        m_tabs->setCurrentIndex(index);
    m_stack->setCurrentIndex(index);
}

// Builds a tab at most once, as its pointer stays set afterwards. Without a current user nothing
// is built and the placeholder stays.
void UserDetailPanel::ensureTab(int index)
{
    const std::optional<User> user = current();
    if (!user)
        return;
    QWidget* made = nullptr;
    if (index == 0 && !m_informations)
        made = m_informations = new UserInformationsFields(*this, *user);
    else if (index == 1 && !m_telephony)
        made = m_telephony = new UserTelephonyFields(*this, *user);
    else if (index == 2 && !m_supervision)
        made = m_supervision = new UserSupervisionFields(*this, *user);
    if (!made)
        return;
    QWidget* placeholder = m_stack->widget(index);
    // Inserting first pushes the placeholder to index + 1, and removing it restores the page count
    // and the other pages' indexes. QStackedWidget does not delete a removed page, so it is
    // discarded separately.
    m_stack->insertWidget(index, made);
    m_stack->removeWidget(placeholder);
    discardWidget(placeholder);
}

void UserDetailPanel::refresh()
{
    const std::optional<User> user = current();
    if (!user)
        return;
    // A tab not opened yet has nothing to update: ensureTab() will build it from the user current
    // at that time.
    if (m_informations)
        m_informations->refresh(*user);
    if (m_telephony)
        m_telephony->refresh(*user);
    if (m_supervision)
        m_supervision->refresh(*user);
}

} // namespace halix::ui
