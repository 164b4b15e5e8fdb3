#pragma once

#include "state/Holder.h"
#include "state/LifetimeGuard.h"

#include <QCoroTask>
#include <QString>

#include <exception>
#include <optional>

namespace halix::state {

// Loading / value / error of an asynchronous holder. A reload keeps the previous value
// while loading, so views do not flicker.
template <class T> struct AsyncValue
{
    bool loading = false;
    std::optional<T> value;
    std::optional<QString> error;
    quint64 generation = 0;

    bool hasValue() const { return value.has_value(); }
    bool hasError() const { return error.has_value(); }
    // The generation first: a value set anew differs by it, and a long list is not compared.
    bool operator==(const AsyncValue& other) const
    {
        return generation == other.generation && loading == other.loading && error == other.error &&
               value == other.value;
    }
};

// Holds the outcome of the latest load. Each load takes a new generation; the answer of
// an older load never replaces a newer one, and nothing is touched after the holder died.
template <class T> class AsyncHolder : public Holder<AsyncValue<T>>
{
public:
    using Loader = std::function<QCoro::Task<T>()>;

    AsyncHolder() = default;
    ~AsyncHolder() override { m_alive.end(); }

    quint64 generation() const { return m_generation; }

    // Starts a load and returns when it ended (or was superseded).
    QCoro::Task<> load(Loader loader)
    {
        const quint64 generation = ++m_generation;
        LifetimeGuard::Watch alive = m_alive.watch();
        auto state = this->get();
        state.loading = true;
        state.generation = generation;
        this->set(state);

        std::optional<T> result;
        std::optional<QString> error;
        try {
            result = co_await loader();
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        } catch (...) {
            error = QStringLiteral("unknown error");
        }
        if (alive.expired() || generation != m_generation)
            co_return;
        AsyncValue<T> done;
        done.generation = generation;
        if (error) {
            done.value = this->get().value; // the last good value stays
            done.error = error;
        } else {
            done.value = std::move(result);
        }
        this->set(std::move(done));
    }

    // Sets a value directly (a local change), superseding any load in flight.
    void setValue(T value)
    {
        AsyncValue<T> done;
        done.generation = ++m_generation;
        done.value = std::move(value);
        this->set(std::move(done));
    }

private:
    quint64 m_generation = 0;
    LifetimeGuard m_alive;
};

} // namespace halix::state
