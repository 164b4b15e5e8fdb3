#pragma once

#include "controllers/site/SectionController.h"
#include "models/dialplan/Dialplans.h"

#include <optional>

namespace halix {

// The dialplans of the site document. Every change writes one new document.
class DialplansController : public SectionController<&models::AccountConfig::dialplans>
{
public:
    explicit DialplansController(state::Container& container);
    using SectionController::updateState;

    const QList<Dialplan>& list() const { return get().allDialPlans; }

    // The first dialplan with that name.
    std::optional<Dialplan> getDialplan(const QString& name) const;

    // "DialPlan" + the smallest n from 1 that no dialplan of the list uses.
    QString findNewDialplanName() const;

    // Appends a dialplan holding one start module "Module0" at (160, 1) and writes the list.
    // Returns none when no document is held.
    std::optional<Dialplan> addNewDialplan(const QString& label);

    // Clears every reference to the dialplan in the document, removes every dialplan with
    // that name, and writes the document once.
    void deleteDialplan(const Dialplan& dialplan);

    bool updateState(QList<Dialplan> list) { return updateState(Dialplans{std::move(list)}); }

private:
    AccountConfigController& m_store;
};

inline const state::Provider<DialplansController> dialplansControllerProvider{
    .name = "dialplansController",
    .create = [](state::Container& c) { return std::make_unique<DialplansController>(c); }};

} // namespace halix
