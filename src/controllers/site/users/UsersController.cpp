/*
 * Adds and removes users by building a new list or document and handing it over whole; the current
 * one is not edited in place. addNewUser fills in defaults and writes through updateState, while
 * deleteUser replaces the entire account document, because clearing references reaches beyond the
 * user list.
 */
#include "controllers/site/users/UsersController.h"

#include "controllers/AdminConfigController.h"
#include "i18n/Translation.h"
#include "utils/PasswordUtils.h"
#include "utils/users/UsersUtils.h"

namespace halix {

using namespace models;

UsersController::UsersController(state::Container& container) : SectionController(container), m_root(container) {}

bool UsersController::updateState(QList<User> users)
{
    return SectionController::updateState(Users{std::move(users)});
}

User UsersController::addNewUser()
{
    const QList<User>& list = users();
    const auto& params = m_root.get(adminConfigControllerProvider).get();
    // The -1 flows into both the name and the internal number, so a userText of "User" gives the
    // name "User-1".
    const qint64 number = params ? UsersUtils::firstFreeInternalNumber(*params, list) : -1;
    const QString userText = getTranslation(QStringLiteral("users.user"));
    const QString newText = getTranslation(QStringLiteral("shared.new"));
    const auto doc = document();

    User user;
    user.username = QStringLiteral("User") + QString::number(UsersUtils::firstFreeUserNumber(list));
    user.name = userText + QString::number(number);
    user.firstname = newText;
    user.userLogin = user.name + QLatin1Char('.') + user.firstname;
    user.userPassword = PasswordUtils::generatePassword(11);
    user.voicemailPswd = PasswordUtils::generatePassword(4, true);
    user.language = doc ? doc->globalConfig.language : QString();
    user.internalNum = QString::number(number);
    user.ringTime = QStringLiteral("15");
    user.noAnswer = QStringLiteral("VoiceMail");
    user.maxCall = 0;
    user.type = 0;
    user.viewRealName = 1;
    user.ringOnlyFree = 0;
    user.lastInternalNum = QString();
    for (int i = 0; i < 10; ++i)
        user.blfKeys.append(BlfKey{0, QString(), QString()});

    // `list` refers to the held value itself, so the new user goes into a copy.
    QList<User> next = list;
    next.append(user);
    updateState(std::move(next));
    return user;
}

void UsersController::deleteUser(const User& user)
{
    const auto doc = document();
    if (!doc)
        return;
    auto next = std::make_shared<AccountConfig>(UsersUtils::withoutUser(*doc, user.username));
    // When the copy equals the current document nothing was removed, and no new document is set.
    if (*next == *doc)
        return;
    m_root.get(accountConfigControllerProvider).setValue(std::move(next));
}

} // namespace halix
