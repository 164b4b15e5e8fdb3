#pragma once

#include "state/Holder.h"

#include <optional>
#include <stdexcept>

namespace halix::state {

// Reading a holder that has not been given a value yet.
class NoValueError : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

// A holder with no initial value: something sets it later (a sign-in), and reading it
// before that is an error. get() gives the optional; value() throws when it is empty.
template <class T>
class LateHolder : public Holder<std::optional<T>>
{
public:
    explicit LateHolder(const char* name) : m_name(name) {}

    bool hasValue() const { return this->get().has_value(); }

    const T& value() const
    {
        const auto& held = this->get();
        if (!held)
            throw NoValueError(std::string(m_name) + " has no value yet");
        return *held;
    }

    void setValue(T value) { this->set(std::optional<T>(std::move(value))); }

private:
    const char* m_name;
};

} // namespace halix::state
