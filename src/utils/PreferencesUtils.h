#pragma once
// Temporary stand-in until the secure store lands from the core services branch.
#include <QCoroTask>
#include <QMap>
#include <QString>
#include <optional>
namespace halix {
class PreferencesUtils
{
public:
    static QMap<QString, QString>& store()
    {
        static QMap<QString, QString> s;
        return s;
    }
    static QCoro::Task<> addPreference(QString key, QString value) { store().insert(key, value); co_return; }
    static QCoro::Task<std::optional<QString>> getPreference(QString key)
    {
        if (!store().contains(key))
            co_return std::nullopt;
        co_return store().value(key);
    }
    static QCoro::Task<> addSecuredPreference(QString value) { co_await addPreference(QStringLiteral("login_preferences"), value); }
    static QCoro::Task<std::optional<QString>> getSecuredPreference() { co_return co_await getPreference(QStringLiteral("login_preferences")); }
    static QCoro::Task<> deleteSecuredPreference() { store().remove(QStringLiteral("login_preferences")); co_return; }
};
} // namespace halix
