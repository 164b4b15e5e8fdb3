#pragma once

#include "controllers/AccountConfigController.h"
#include "state/Holder.h"

#include <memory>
#include <type_traits>
#include <utility>

namespace halix {

// One section of the site document (`&models::AccountConfig::users`...). It follows the
// store and notifies only when its own section changed; `updateState` sets one new document
// with the section replaced. Without a document it holds an empty section and writes nothing.
template <auto Member>
class SectionController
    : public state::Holder<std::remove_cvref_t<decltype(std::declval<models::AccountConfig&>().*Member)>>
{
public:
    using Section = std::remove_cvref_t<decltype(std::declval<models::AccountConfig&>().*Member)>;

    explicit SectionController(state::Container& container) : m_store(container.get(accountConfigControllerProvider))
    {
        this->set(read(m_store.get()));
        m_subscription = m_store.listen([this] { this->set(read(m_store.get())); });
    }

    // Replaces the section in a copy of the document. Returns false when no document is held.
    bool updateState(Section value)
    {
        const auto& held = m_store.get();
        if (!held || !*held)
            return false;
        if ((**held).*Member == value)
            return true;
        auto next = std::make_shared<models::AccountConfig>(**held);
        (*next).*Member = std::move(value);
        m_store.setValue(std::move(next));
        return true;
    }

    // The document this section was read from (null before a site sign-in).
    std::shared_ptr<const models::AccountConfig> document() const
    {
        const auto& held = m_store.get();
        return held ? *held : nullptr;
    }

private:
    static Section read(const std::optional<std::shared_ptr<const models::AccountConfig>>& held)
    {
        if (!held || !*held)
            return Section{};
        return (**held).*Member;
    }

    AccountConfigController& m_store;
    state::Subscription m_subscription;
};

} // namespace halix
