/*
 * Adds, replaces and removes codes in a copy of the list, then writes the copy through
 * updateState. Rows are addressed by position, so removing one renumbers those after it.
 */
#include "controllers/site/internal_codes/AdditionalCodesController.h"

#include <QSet>

namespace halix {

using models::InternalCode;

QString AdditionalCodesController::firstFreeCode(const QList<InternalCode>& codes)
{
    QSet<QString> taken;
    taken.reserve(codes.size());
    for (const InternalCode& code : codes)
        taken.insert(code.code);
    // With "*123" and "*124" held, the result is "*125". The comparison is on text, so a held
    // "*0123" does not take "*123".
    for (qint64 n = 123;; ++n) {
        QString code = QLatin1Char('*') + QString::number(n);
        if (!taken.contains(code))
            return code;
    }
}

InternalCode AdditionalCodesController::addOne()
{
    InternalCode added{firstFreeCode(codes()), QString()};
    QList<InternalCode> next = codes();
    next.append(added);
    updateState(std::move(next));
    return added;
}

void AdditionalCodesController::updateOne(qsizetype position, const InternalCode& record)
{
    if (position < 0 || position >= codes().size())
        return;
    QList<InternalCode> next = codes();
    // The whole record is replaced, its code included, with no check for duplicates.
    next[position] = record;
    updateState(std::move(next));
}

void AdditionalCodesController::removeOne(qsizetype position)
{
    if (position < 0 || position >= codes().size())
        return;
    QList<InternalCode> next = codes();
    next.removeAt(position);
    updateState(std::move(next));
}

} // namespace halix
