#pragma once

#include <QCoroTask>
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

// Preferences in the secure store, through the shared storage manager.
class PreferencesUtils
{
public:
    static QCoro::Task<> addPreference(QString key, QString value);
    static QCoro::Task<std::optional<QString>> getPreference(QString key);

    // "login_preferences".
    static QCoro::Task<> addSecuredPreference(QString value);
    static QCoro::Task<std::optional<QString>> getSecuredPreference();
    static QCoro::Task<> deleteSecuredPreference();
};

} // namespace halix
