#pragma once

#include "state/Container.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <optional>

namespace halix {

// The keys of the values kept between runs.
namespace PreferenceKeys {
inline const QString companyDomain = QStringLiteral("companyDomain");
inline const QString language = QStringLiteral("language");
inline const QString companyLogo = QStringLiteral("companyLogo");
// The remembered sign-in token set (JSON), the only key ever deleted.
inline const QString loginPreferences = QStringLiteral("login_preferences");
} // namespace PreferenceKeys

// Preferences in the secure store, through the shared storage manager. A value the store did
// not keep is written to the console by the manager; only a remembered sign-in that was not
// kept is also told to the administrator, through `container` (when still there).
class PreferencesUtils
{
public:
    static QCoro::Task<> addPreference(QString key, QString value);
    static QCoro::Task<std::optional<QString>> getPreference(QString key);

    // "login_preferences".
    static QCoro::Task<> addSecuredPreference(QPointer<state::Container> container, QString value);
    static QCoro::Task<std::optional<QString>> getSecuredPreference();
    static QCoro::Task<> deleteSecuredPreference();
};

} // namespace halix
