/*
 * Shows a user's supervision keys as a flow of cards and turns the actions on those cards into
 * edits of the user's key list. A card is tied to its key only by position, so the order of
 * `m_cards` must match that of `blfKeys`. An edit goes to the panel and does not touch the cards;
 * when the changed record comes back, `refresh` either updates the cards in place or has `rebuild`
 * replace them.
 */
#include "pages/users/UserSupervisionFields.h"

#include "components/Buttons.h"
#include "components/DiscardWidget.h"
#include "components/FlowLayout.h"
#include "components/PlainScrollArea.h"
#include "components/dialogs/ConfirmDialog.h"
#include "controllers/site/internal_codes/FlipFlopController.h"
#include "pages/users/BlfKeyCard.h"
#include "pages/users/UserDetailPanel.h"
#include "utils/NotificationUtils.h"
#include "utils/users/BlfKeyUtils.h"

#include <QPointer>
#include <QVBoxLayout>

namespace halix::ui {

using models::BlfKey;
using models::User;

UserSupervisionFields::UserSupervisionFields(UserDetailPanel& panel, const User& user, QWidget* parent)
    : QWidget(parent), m_panel(panel)
{
    setObjectName(QStringLiteral("userSupervision"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new PlainScrollArea(nullptr, PlainScrollArea::Axes::VerticalOnly);
    m_form = new QWidget;
    m_flow = new FlowLayout(m_form, FlowLayout::Spread::SpaceAround, 16, 8);
    scroll->setWidget(m_form);
    layout->addWidget(scroll);
    // `rebuild` adds cards to `m_flow`, so the form and its layout have to be in place first.
    rebuild(user);
}

QList<models::InternalCode> UserSupervisionFields::dayNightCodes() const
{
    return m_panel.context().container().get(flipFlopControllerProvider).get();
}

void UserSupervisionFields::rebuild(const User& user)
{
    const auto document = m_panel.document();
    if (!document)
        return;
    m_users = document->users.allUsers;
    // A card may be running the edit that rebuilds the tab: cards go on the next turn.
    QList<QWidget*> old(m_cards.begin(), m_cards.end());
    // The add card is replaced along with the others so that it stays last in the flow. It is null
    // on the first build.
    if (m_addCard)
        old.append(m_addCard);
    for (QWidget* widget : old)
        discardWidget(widget);
    m_cards.clear();
    // The loop index becomes the card's key number, which the card's edits use to find their key.
    for (int i = 0; i < user.blfKeys.size(); ++i) {
        auto* card = new BlfKeyCard(*this, i, user.blfKeys[i], *document);
        m_cards.append(card);
        m_flow->addWidget(card);
    }
    m_addCard = new QFrame;
    m_addCard->setObjectName(QStringLiteral("blfAddCard"));
    m_addCard->setFixedSize(348, 184);
    auto* box = new QVBoxLayout(m_addCard);
    auto* add = new LabeledActionButton(QStringLiteral("shared.add"), true, Icon::add, color(colors::success));
    connect(add, &LabeledActionButton::tapped, this, [this] { addKey(); });
    add->setObjectName(QStringLiteral("blfAddButton"));
    box->addWidget(add, 0, Qt::AlignCenter);
    m_flow->addWidget(m_addCard);
}

// Cards are kept when the number of keys and the kind at each position are unchanged, as after a
// label edit. Going from three keys to two, or changing the kind of one, rebuilds the whole tab.
void UserSupervisionFields::refresh(const User& user)
{
    const auto document = m_panel.document();
    if (!document)
        return;
    if (user.blfKeys.size() != m_cards.size()) {
        rebuild(user);
        return;
    }
    // The size check above makes `blfKeys[i]` valid for each card.
    for (int i = 0; i < m_cards.size(); ++i)
        if (m_cards[i]->kind() != user.blfKeys[i].keyType().value) {
            rebuild(user);
            return;
        }
    // Replaced before the cards are refreshed, so that `users()` already agrees with the document
    // they are given.
    m_users = document->users.allUsers;
    for (int i = 0; i < m_cards.size(); ++i)
        m_cards[i]->refresh(user.blfKeys[i], *document);
}

void UserSupervisionFields::setKind(int index, models::BlfKeyTypeEnum kind)
{
    const auto document = m_panel.document();
    if (!document)
        return;
    // The new key is made from the kind and the document alone, so the action and label of the old
    // key are not carried over.
    const BlfKey key = BlfKeyUtils::withKind(kind, document->users.allUsers, *document);
    m_panel.edit([&](User& u) {
        // The edit works on the list as it is now, which may be shorter than when the card was
        // made: index 2 in a list of two keys changes nothing.
        if (index < u.blfKeys.size())
            u.blfKeys[index] = key;
    });
}

void UserSupervisionFields::setAction(int index, const QString& action)
{
    const auto document = m_panel.document();
    if (!document)
        return;
    m_panel.edit([&](User& u) {
        if (index >= u.blfKeys.size())
            return;
        BlfKey& key = u.blfKeys[index];
        // The action is stored before the kind is read, and the label is then derived from it so
        // that both change in one edit.
        key.action = action;
        switch (key.keyType().value) {
        case models::BlfKeyTypeEnum::Internal:
            // If no user has this username, the key keeps its former label.
            for (const User& other : document->users.allUsers)
                if (other.username == action) {
                    key.label = BlfKeyUtils::userText(other);
                    break;
                }
            break;
        case models::BlfKeyTypeEnum::Advanced:
            key.label = BlfKeyUtils::advancedLabel(action, *document, dayNightCodes());
            break;
        case models::BlfKeyTypeEnum::Internal_Code:
            key.label = BlfKeyUtils::internalCodeLabel(action, *document);
            break;
        default:
            break;
        }
    });
}

void UserSupervisionFields::setLabel(int index, const QString& label)
{
    m_panel.edit([&](User& u) {
        if (index < u.blfKeys.size())
            u.blfKeys[index].label = label;
    });
}

void UserSupervisionFields::addKey()
{
    // The longer list makes the next `refresh` rebuild the tab, with the new key's card just
    // before the add card.
    m_panel.edit([](User& u) { u.blfKeys.append(BlfKey{0, std::nullopt, std::nullopt}); });
}

void UserSupervisionFields::removeKey(int index)
{
    m_panel.edit([&](User& u) {
        if (index < u.blfKeys.size())
            u.blfKeys.removeAt(index);
    });
}

void UserSupervisionFields::confirmRemoval(int index)
{
    ConfirmDialog::Options options = ConfirmDialog::deletion(translate(QStringLiteral("shared.confirm_delete")));
    options.objectName = QStringLiteral("keyRemovalDialog");
    options.actionObjectName = QStringLiteral("confirmKeyRemoval");
    QPointer<UserSupervisionFields> self(this);
    // Taken now because `m_panel` cannot be reached through this tab once it is gone. The
    // container is guarded separately, since the notifications need it even when the tab no longer
    // exists.
    const QPointer<state::Container> root = &m_panel.context().container();
    ConfirmDialog::open(options, window(), [self, root, index] {
        // With the tab destroyed nothing can be removed, so the user is told that the deletion
        // failed.
        if (!self) {
            if (root)
                NotificationUtils::displayDeleteError(*root);
        } else {
            self->removeKey(index);
            if (root)
                NotificationUtils::displayDeleteSuccess(*root);
        }
        return true;
    });
}

} // namespace halix::ui
