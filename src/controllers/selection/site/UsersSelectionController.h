#pragma once

#include "controllers/selection/SelectionController.h"
#include "controllers/site/users/UsersController.h"

#include <optional>

namespace halix {

// The user selected on the users page, held by `username`; the record is read from the
// current list.
class UsersSelectionController : public SelectionController<QString>
{
public:
    // Notifies when the key changes; an edit of the selected record notifies the users holder.
    explicit UsersSelectionController(state::Container& container)
        : m_users(container.get(usersControllerProvider)), m_keepUsers(m_users.listen([] {}))
    {}

    // Selects `user` by its name, or clears the selection.
    void selectUser(const std::optional<models::User>& user)
    {
        if (user)
            select(user->username);
        else
            resetSelection();
    }

    // The first user of the list named like the selection; none without a selection or when
    // no record has that name.
    std::optional<models::User> selectedUser() const
    {
        if (!hasSelection())
            return std::nullopt;
        for (const models::User& user : m_users.users())
            if (user.username == *get())
                return user;
        return std::nullopt;
    }

    // Replaces the first record named like `user` and writes the list; a name that no record
    // has writes nothing. The selection is not touched.
    void updateState(const models::User& user)
    {
        QList<models::User> users = m_users.users();
        for (qsizetype i = 0; i < users.size(); ++i)
            if (std::as_const(users)[i].username == user.username) {
                users[i] = user;
                m_users.updateState(std::move(users));
                return;
            }
    }

private:
    UsersController& m_users;
    state::Subscription m_keepUsers; // the users holder lives as long as the selection
};

inline const state::Provider<UsersSelectionController> usersSelectionControllerProvider{
    .name = "usersSelectionController",
    .create = [](state::Container& c) { return std::make_unique<UsersSelectionController>(c); }};

} // namespace halix
