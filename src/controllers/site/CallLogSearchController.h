#pragma once

#include "models/CallLogSearchData.h"
#include "state/Clock.h"
#include "state/Container.h"
#include "state/Holder.h"

namespace halix {

// The query being prepared in the call log's search form.
class CallLogSearchController : public state::Holder<models::CallLogSearchData>
{
public:
    explicit CallLogSearchController(state::Container& container)
        : Holder(models::CallLogSearchData::Default(state::now(container))), m_root(container)
    {}

    // Runs the query held now without waiting for it. A failure is written to the console
    // and notified; the listed calls stay.
    void search();

private:
    state::Container& m_root;
};

inline const state::Provider<CallLogSearchController> callLogSearchControllerProvider{
    .name = "callLogSearchController",
    .create = [](state::Container& c) { return std::make_unique<CallLogSearchController>(c); }};

} // namespace halix
