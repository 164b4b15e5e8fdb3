/*
 * Appends and removes inbound routes by position, each time writing a changed copy of the list. A
 * position is valid only for the list it was read from, since a removal shifts the later routes
 * down by one.
 */
#include "controllers/site/inbound_routes/InboundRoutesController.h"

#include "controllers/LanguageController.h"
#include "utils/Console.h"

namespace halix {

InboundRoutesController::InboundRoutesController(state::Container& container)
    : SectionController(container), m_root(container)
{}

qsizetype InboundRoutesController::addNewRoute(const QString& label)
{
    const auto& language = m_root.get(languageControllerProvider).get();
    QString code = QStringLiteral("fr");
    if (language.hasError())
        Console::write(QStringLiteral("InboundRoutes.addRewRoute LanguageController error : ") + *language.error);
    else if (!language.loading && language.value)
        code = *language.value;

    models::IncomingRoute route;
    route.label = label;
    route.type = QStringLiteral("DialPlan");
    route.language = code;
    QList<models::IncomingRoute> next = routes();
    next.append(route);
    // Read before `next` is moved away below; with four routes held, the new one gets position 4.
    const qsizetype position = next.size() - 1;
    updateState(std::move(next));
    return position;
}

void InboundRoutesController::deleteRoute(qsizetype position)
{
    // Also covers an empty list, where no position is valid.
    if (position < 0 || position >= routes().size())
        return;
    QList<models::IncomingRoute> next = routes();
    next.removeAt(position);
    updateState(std::move(next));
}

} // namespace halix
