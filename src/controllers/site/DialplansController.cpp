/*
 * Finds, adds and deletes dialplans in the section its base class mirrors from the site document.
 * Adding goes through the section's `updateState`, while deletion replaces the whole document in
 * the store, because references to a dialplan can lie in other sections.
 */
#include "controllers/site/DialplansController.h"

#include "models/dialplan/StartModule.h"
#include "utils/dialplan/DialplanDeletion.h"

namespace halix {

DialplansController::DialplansController(state::Container& container)
    : SectionController(container), m_store(container.get(accountConfigControllerProvider))
{}

std::optional<Dialplan> DialplansController::getDialplan(const QString& name) const
{
    for (const Dialplan& d : list()) {
        if (d.name == name)
            return d;
    }
    return std::nullopt;
}

QString DialplansController::findNewDialplanName() const
{
    // Counts up until a name is free, so with "DialPlan1" and "DialPlan3" in the list n stops at
    // 2. The number of a deleted dialplan can be given out again.
    for (qint64 n = 1;; ++n) {
        const QString name = QStringLiteral("DialPlan%1").arg(n);
        if (!getDialplan(name))
            return name;
    }
}

std::optional<Dialplan> DialplansController::addNewDialplan(const QString& label)
{
    if (!document())
        return std::nullopt;
    Dialplan d;
    d.name = findNewDialplanName();
    d.label = label;
    d.modules = {std::make_shared<const StartModule>(QStringLiteral("Module0"), 160, 1)};
    QList<Dialplan> next = list();
    next.append(d);
    if (!updateState(std::move(next)))
        return std::nullopt;
    return d;
}

void DialplansController::deleteDialplan(const Dialplan& dialplan)
{
    const auto current = document();
    if (!current)
        return;
    // One write: each section holder notifies once, only when its section changed.
    m_store.setValue(
        std::make_shared<const models::AccountConfig>(DialplanDeletion::clearReferences(*current, dialplan.name)));
}

} // namespace halix
