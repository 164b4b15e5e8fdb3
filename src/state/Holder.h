#pragma once

#include "state/Subscription.h"

#include <QString>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace halix::state {

class Container;

// Base of every holder: the observer list and the container it lives in.
class HolderBase
{
public:
    virtual ~HolderBase() = default;
    HolderBase(const HolderBase&) = delete;
    HolderBase& operator=(const HolderBase&) = delete;

    std::size_t observerCount() const { return m_observers->size(); }
    Container* container() const { return m_container; }

    // Observe without the value: the callback runs after each change.
    [[nodiscard]] Subscription listen(std::function<void()> callback)
    {
        const auto id = m_observers->add(std::move(callback));
        return Subscription(m_observers, id);
    }

protected:
    HolderBase() = default;
    void notifyObservers() { m_observers->notify(); }

private:
    friend class Container;
    Container* m_container = nullptr;
    std::shared_ptr<ObserverList> m_observers = std::make_shared<ObserverList>();
};

namespace detail {
template <class T> bool sameValue(const T& a, const T& b)
{
    if constexpr (requires { a == b; })
        return a == b;
    else
        return false; // no equality: every set notifies
}
} // namespace detail

// Holds one value and notifies its observers when set to a value that differs
// (operator==; for shared pointers, identity of the pointee).
template <class T> class Holder : public HolderBase
{
public:
    using Value = T;

    explicit Holder(T initial = T{}) : m_value(std::move(initial)) {}

    const T& get() const { return m_value; }
    const T& operator()() const { return m_value; }

    void set(T value)
    {
        if (detail::sameValue(m_value, value))
            return;
        m_value = std::move(value);
        notifyObservers();
    }

    // Applies a change to a copy of the value and sets the result.
    template <class F> void update(F&& change)
    {
        T copy = m_value;
        change(copy);
        set(std::move(copy));
    }

    [[nodiscard]] Subscription observe(std::function<void(const T&)> callback)
    {
        return listen([this, cb = std::move(callback)] { cb(m_value); });
    }

private:
    T m_value;
};

// A holder whose value is a part of another holder's value. It notifies only when its
// part changed, so observers of one section stay quiet when another section changes.
template <class Source, class T> class DerivedHolder : public Holder<T>
{
public:
    using Select = std::function<T(const typename Source::Value&)>;

    DerivedHolder(Source& source, Select select) : Holder<T>(select(source.get())), m_select(std::move(select))
    {
        m_sourceSubscription = source.observe([this](const auto& value) { this->set(m_select(value)); });
    }

private:
    Select m_select;
    Subscription m_sourceSubscription;
};

} // namespace halix::state
