/*
 * Resolves the selected name to a dialplan, looking in the list first and then at the held
 * unlisted one, and turns module edits into writes of the whole list. The module operations work
 * on a scratch reference and pass its result to updateState, which replaces the listed record or
 * falls back to selecting it. The last record read is remembered so that observers hear of record
 * changes as well as of name changes.
 */
#include "controllers/selection/site/DialplansSelectionController.h"

#include "models/dialplan/DialplanValueRef.h"

namespace halix {

DialplansSelectionController::DialplansSelectionController(state::Container& container)
    : m_dialplans(container.get(dialplansControllerProvider))
{
    m_subscription = m_dialplans.listen([this] { onListChanged(); });
}

void DialplansSelectionController::onListChanged()
{
    std::optional<Dialplan> now = selectedDialplan();
    // A list write that only touched other dialplans ends here without a notification.
    if (now == m_lastRead)
        return;
    m_lastRead = std::move(now);
    notifyObservers();
}

void DialplansSelectionController::selectDialplan(std::optional<Dialplan> dialplan)
{
    if (!dialplan) {
        m_unlisted.reset();
        m_lastRead.reset();
        resetSelection();
        return;
    }
    const QString name = dialplan->name;
    const bool listed = m_dialplans.getDialplan(name).has_value();
    // Held only while the list has no dialplan of that name; otherwise the listed record is the
    // one to read.
    m_unlisted = listed ? std::nullopt : std::move(dialplan);
    const bool sameName = isSelected(name);
    select(name);
    std::optional<Dialplan> now = selectedDialplan();
    const bool recordChanged = now != m_lastRead;
    m_lastRead = std::move(now);
    // The same name with different content is not a change of the held key, so observers are told
    // explicitly.
    if (sameName && recordChanged)
        notifyObservers();
}

std::optional<Dialplan> DialplansSelectionController::selectedDialplan() const
{
    const auto& name = get();
    if (!name)
        return std::nullopt;
    if (auto listed = m_dialplans.getDialplan(*name))
        return listed;
    if (m_unlisted && m_unlisted->name == *name)
        return m_unlisted;
    return std::nullopt;
}

void DialplansSelectionController::updateState(Dialplan dialplan)
{
    QList<Dialplan> list = m_dialplans.list();
    for (Dialplan& d : list) {
        if (d.name == dialplan.name) {
            d = dialplan;
            m_unlisted.reset();
            // Selected before the list is written, so onListChanged looks up this dialplan and not
            // the one selected earlier.
            if (!isSelected(dialplan.name))
                select(dialplan.name);
            m_dialplans.updateState(std::move(list));
            return;
        }
    }
    selectDialplan(std::move(dialplan));
}

void DialplansSelectionController::updateModule(ModulePtr module)
{
    DialplanValueRef scratch(selectedDialplan());
    scratch.updateModule(std::move(module));
    // No write in the scratch means nothing to store, so the document is left alone.
    if (scratch.writes() > 0)
        updateState(*scratch.dialplan());
}

void DialplansSelectionController::addModule(ModulePtr module)
{
    DialplanValueRef scratch(selectedDialplan());
    if (scratch.addModule(std::move(module)))
        updateState(*scratch.dialplan());
}

void DialplansSelectionController::removeModule(const QString& name)
{
    DialplanValueRef scratch(selectedDialplan());
    if (!scratch.dialplan())
        return;
    // The scratch gathers the removal and the cleared outputs, so the list is written once.
    scratch.removeModule(name);
    updateState(*scratch.dialplan());
}

void DialplansSelectionController::toggleFav(const QString& name)
{
    const auto selected = selectedDialplan();
    if (!selected)
        return;
    for (const ModulePtr& m : selected->modules) {
        if (m->name == name) {
            // Modules are held by pointer; flipping the flag on a clone keeps the current record
            // unchanged until updateModule writes the new one.
            auto copy = m->clone();
            copy->shared = !copy->shared;
            updateModule(std::move(copy));
            return;
        }
    }
}

} // namespace halix
