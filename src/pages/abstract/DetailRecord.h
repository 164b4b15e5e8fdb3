#pragma once

#include "controllers/AccountConfigController.h"
#include "models/AccountConfig.h"
#include "state/Container.h"

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace halix::ui {

// The record a detail panel shows: found by its key in a list of the site document
// (`(document.*Section).*Records`, matched on `record.*Key`), read afresh on every call, and
// edited through the page's selection holder (`Selection`), whose `updateState` writes it back.
template <auto Section, auto Records, auto Key, const auto& Selection> class DetailRecord
{
    using List = std::remove_cvref_t<decltype(std::declval<const models::AccountConfig&>().*Section.*Records)>;

public:
    using Record = typename List::value_type;
    using KeyType = std::remove_cvref_t<decltype(std::declval<const Record&>().*Key)>;

    DetailRecord(state::Container& container, KeyType key) : m_container(&container), m_key(std::move(key)) {}

    const KeyType& key() const { return m_key; }

    // The document being edited (null before a site sign-in).
    std::shared_ptr<const models::AccountConfig> document() const
    {
        const auto& held = m_container->get(accountConfigControllerProvider).get();
        return held ? *held : nullptr;
    }

    // The first record of the list with the key; none once it is gone.
    std::optional<Record> current() const
    {
        const auto doc = document();
        if (!doc)
            return std::nullopt;
        for (const Record& record : (*doc).*Section.*Records)
            if (record.*Key == m_key)
                return record;
        return std::nullopt;
    }

    // Applies `change` to the current record and writes it; nothing when the record is gone.
    void edit(const std::function<void(Record&)>& change) const
    {
        std::optional<Record> record = current();
        if (!record)
            return;
        change(*record);
        m_container->get(Selection).updateState(*record);
    }

private:
    state::Container* m_container;
    KeyType m_key;
};

} // namespace halix::ui
