#pragma once

#include "controllers/site/SectionController.h"

#include <QList>

namespace halix {

// The additional codes of the site (the internal codes that start a dialplan). Codes are
// free text and may repeat, so a row is named by its position in the list.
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

    // Appends the first free code (see firstFreeCode) with no dialplan and writes the list.
    models::InternalCode addOne();
    // Replaces the record at `position` and writes the list; a position out of range writes
    // nothing.
    void updateOne(qsizetype position, const models::InternalCode& record);
    // Removes the record at `position` and writes the list; a position out of range writes
    // nothing.
    void removeOne(qsizetype position);

    // "*" and the first number from 123 whose text no held code equals exactly.
    static QString firstFreeCode(const QList<models::InternalCode>& codes);
};

inline const state::Provider<AdditionalCodesController> additionalCodesControllerProvider{
    .name = "additionalCodesController",
    .create = [](state::Container& c) { return std::make_unique<AdditionalCodesController>(c); }};

} // namespace halix
