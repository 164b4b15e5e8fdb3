#pragma once

#include "controllers/site/SectionController.h"

#include <QList>

namespace halix {

// The additional codes of the site (the internal codes that start a dialplan).
class AdditionalCodesController : public SectionController<&models::AccountConfig::internalCodes>
{
public:
    using SectionController::SectionController;
    using SectionController::updateState;

    const QList<models::InternalCode>& codes() const { return get().allCodes; }
    bool updateState(QList<models::InternalCode> codes)
    {
        models::InternalCodes next = get();
        next.allCodes = std::move(codes);
        return updateState(std::move(next));
    }
};

inline const state::Provider<AdditionalCodesController> additionalCodesControllerProvider{
    .name = "additionalCodesController",
    .create = [](state::Container& c) { return std::make_unique<AdditionalCodesController>(c); }};

} // namespace halix
