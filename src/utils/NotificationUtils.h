#pragma once
// Temporary stand-in until notifications land from the core services branch.
#include <QStringList>
namespace halix {
class NotificationUtils
{
public:
    static QStringList& shown() { static QStringList s; return s; }
    static void showError(const QString& key) { shown().append(key); }
};
} // namespace halix
