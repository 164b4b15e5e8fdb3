#pragma once

#include "controllers/site/SectionController.h"

#include <QList>

namespace halix {

// The users section of the site document.
class UsersController : public SectionController<&models::AccountConfig::users>
{
public:
    explicit UsersController(state::Container& container);

    const QList<models::User>& users() const { return get().allUsers; }

    // Writes a new document holding exactly `users`.
    bool updateState(QList<models::User> users);

    // Appends a user with the defaults of a new user (texts in the current language) and
    // writes the list. Its internal number is the first free number of the site's range, or
    // -1 when the range is full or the PBX parameters are not loaded.
    models::User addNewUser();

    // Deletes the first user named like `user` after clearing every reference to it, in one
    // new document.
    void deleteUser(const models::User& user);

private:
    state::Container& m_root;
};

inline const state::Provider<UsersController> usersControllerProvider{
    .name = "usersController", .create = [](state::Container& c) { return std::make_unique<UsersController>(c); }};

} // namespace halix
