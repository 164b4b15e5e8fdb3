#pragma once

#include "models/InternalCode.h"
#include "models/User.h"

#include <QList>
#include <QWidget>

class QScrollArea;

namespace halix::ui {

class FlowLayout;
class UserDetailPanel;
class BlfKeyCard;

// The supervision keys tab of a user: one card per key, numbered from 0, then an add card.
class UserSupervisionFields : public QWidget
{
public:
    UserSupervisionFields(UserDetailPanel& panel, const models::User& user, QWidget* parent = nullptr);

    void refresh(const models::User& user);

    int cardCount() const { return int(m_cards.size()); }
    BlfKeyCard* card(int index) const { return m_cards.value(index); }
    QWidget* addCard() const { return m_addCard; }

    // The edits of the tab: each rewrites the key at `index` and writes the whole list.
    void setKind(int index, models::BlfKeyTypeEnum kind);
    void setAction(int index, const QString& action);
    void setLabel(int index, const QString& label);
    void addKey();
    void removeKey(int index);
    // Asks before removing the key at `index`.
    void confirmRemoval(int index);

    // The day/night switch codes offered to Advanced keys.
    QList<models::InternalCode> dayNightCodes() const;
    const QList<models::User>& users() const { return m_users; }

private:
    void rebuild(const models::User& user);

    UserDetailPanel& m_panel;
    QWidget* m_form;
    FlowLayout* m_flow;
    QList<BlfKeyCard*> m_cards;
    QWidget* m_addCard = nullptr;
    QList<models::User> m_users;
};

} // namespace halix::ui
