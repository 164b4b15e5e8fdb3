#include "utils/Console.h"

#include <QLoggingCategory>

namespace halix {

Q_LOGGING_CATEGORY(lcHalix, Console::kCategory)

void Console::write(const QString& line)
{
    qCInfo(lcHalix).noquote() << line;
}

} // namespace halix
