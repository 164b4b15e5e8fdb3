#pragma once

#include <QtGlobal>

#include <functional>
#include <map>
#include <memory>

namespace halix::state {

// The observers of one holder. Shared with the subscriptions so that a subscription
// outliving its holder (or its container) ends quietly.
class ObserverList
{
public:
    using Callback = std::function<void()>;

    quint64 add(Callback callback)
    {
        const auto id = ++m_lastId;
        m_callbacks.emplace(id, std::move(callback));
        return id;
    }
    void remove(quint64 id) { m_callbacks.erase(id); }
    bool empty() const { return m_callbacks.empty(); }
    std::size_t size() const { return m_callbacks.size(); }

    // Calls every observer registered when the call began and still registered when
    // its turn comes (an observer may end another one's subscription).
    void notify()
    {
        std::vector<quint64> ids;
        ids.reserve(m_callbacks.size());
        for (const auto& [id, _] : m_callbacks)
            ids.push_back(id);
        for (auto id : ids) {
            auto it = m_callbacks.find(id);
            if (it == m_callbacks.end())
                continue;
            auto callback = it->second; // the callback may unsubscribe itself
            callback();
        }
    }

    std::function<void()> onEmpty; // set by the holder: schedules its disposal

private:
    quint64 m_lastId = 0;
    std::map<quint64, Callback> m_callbacks;
};

// Ends an observation when destroyed. Move-only.
class Subscription
{
public:
    Subscription() = default;
    Subscription(std::weak_ptr<ObserverList> list, quint64 id) : m_list(std::move(list)), m_id(id) {}
    Subscription(Subscription&& other) noexcept { *this = std::move(other); }
    Subscription& operator=(Subscription&& other) noexcept
    {
        if (this != &other) {
            reset();
            m_list = std::move(other.m_list);
            m_id = other.m_id;
            other.m_list.reset();
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }

    bool active() const { return !m_list.expired(); }

    void reset()
    {
        if (auto list = m_list.lock()) {
            list->remove(m_id);
            m_list.reset();
            if (list->empty() && list->onEmpty)
                list->onEmpty();
        }
        m_list.reset();
    }

private:
    std::weak_ptr<ObserverList> m_list;
    quint64 m_id = 0;
};

} // namespace halix::state
