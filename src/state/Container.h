#pragma once

#include "state/Holder.h"

#include <QObject>

#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_map>

namespace halix::state {

class Container;

// Static descriptor of a holder: how to make it, and whether it stays when unobserved.
// Declare one per holder kind, named after it: `inline const Provider<UsersController>
// usersControllerProvider{"usersController", ...}`.
template <class H> struct Provider
{
    const char* name;
    std::function<std::unique_ptr<H>(Container&)> create = [](Container&) { return std::make_unique<H>(); };
    bool keepAlive = false;
};

// Owns the holders of one application (the app has one, every test makes its own).
// A holder is made on first use; an unobserved holder that is not kept alive is disposed
// on the next event-loop turn, and made fresh when next asked for.
class Container : public QObject
{
public:
    Container() = default;
    ~Container() override
    {
        m_destroying = true;
        // Later holders may observe earlier ones: dispose in reverse order of creation.
        while (!m_order.empty()) {
            const void* key = m_order.back();
            m_order.pop_back();
            m_holders.erase(key);
        }
    }

    template <class H> H& get(const Provider<H>& provider)
    {
        const void* key = &provider;
        if (auto it = m_holders.find(key); it != m_holders.end())
            return static_cast<H&>(*it->second.holder);
        std::unique_ptr<H> made;
        if (auto replaced = m_overrides.find(key); replaced != m_overrides.end())
            made.reset(static_cast<H*>(replaced->second(*this).release()));
        else
            made = provider.create(*this);
        H& ref = *made;
        ref.m_container = this;
        Entry entry{std::move(made), provider.keepAlive};
        if (!provider.keepAlive) {
            ref.m_observers->onEmpty = [this, key] { scheduleDisposal(key); };
            scheduleDisposal(key);
        }
        m_holders.emplace(key, std::move(entry));
        m_order.push_back(key);
        return ref;
    }

    template <class H> bool exists(const Provider<H>& provider) const { return m_holders.contains(&provider); }

    // Runs `callback` with a fresh holder on every rebuild. Convenience for views.
    template <class H> [[nodiscard]] Subscription listen(const Provider<H>& provider, std::function<void()> callback)
    {
        return get(provider).listen(std::move(callback));
    }

    // Forces a holder to be made anew on next use (a "refresh" of a provider).
    template <class H> void invalidate(const Provider<H>& provider) { dispose(&provider); }

    // Makes the provider's holder with `factory` from now on in this container, in place of
    // its default (tests give services their fakes this way). A holder already made goes.
    template <class H>
    void override(const Provider<H>& provider,
                  std::type_identity_t<std::function<std::unique_ptr<H>(Container&)>> factory)
    {
        dispose(&provider);
        m_overrides[&provider] = [factory = std::move(factory)](Container& c) -> std::unique_ptr<HolderBase> {
            return factory(c);
        };
    }

private:
    struct Entry
    {
        std::unique_ptr<HolderBase> holder;
        bool keepAlive;
    };

    void scheduleDisposal(const void* key)
    {
        if (m_destroying)
            return;
        QMetaObject::invokeMethod(
            this,
            [this, key] {
                auto it = m_holders.find(key);
                if (it != m_holders.end() && !it->second.keepAlive && it->second.holder->observerCount() == 0)
                    dispose(key);
            },
            Qt::QueuedConnection);
    }

    void dispose(const void* key)
    {
        auto it = m_holders.find(key);
        if (it == m_holders.end())
            return;
        auto holder = std::move(it->second.holder);
        m_holders.erase(it);
        std::erase(m_order, key);
        holder.reset(); // may end subscriptions on other holders
    }

    std::unordered_map<const void*, Entry> m_holders;
    std::unordered_map<const void*, std::function<std::unique_ptr<HolderBase>(Container&)>> m_overrides;
    std::vector<const void*> m_order;
    bool m_destroying = false;
};

} // namespace halix::state
