/*
 * Puts a counting function in place of the C++ runtime's throw entry: it adds one to a per-thread
 * counter, then passes the exception on to the real one. A ThrowCount remembers the counter at
 * construction, so nested ones count independently.
 */
#include "devices/ThrowCount.h"

#include <cxxabi.h>
#include <dlfcn.h>

namespace {

thread_local int t_thrown = 0;

using ThrowFunction = void (*)(void*, std::type_info*, void (*)(void*));

ThrowFunction runtimeThrow()
{
    static const ThrowFunction next = [] {
        ThrowFunction function = nullptr;
        // RTLD_NEXT searches the objects after this one; finding the function below would recurse
        // without end.
        void* symbol = dlsym(RTLD_NEXT, "__cxa_throw");
        static_assert(sizeof function == sizeof symbol);
        __builtin_memcpy(&function, &symbol, sizeof function);
        return function;
    }();
    return next;
}

} // namespace

// Every throw of the program comes here first (declared where <cxxabi.h> declares it).
namespace __cxxabiv1 {
extern "C" void __cxa_throw(void* thrown, std::type_info* type, void (*destroy)(void*))
{
    ++t_thrown;
    runtimeThrow()(thrown, type, destroy);
    __builtin_unreachable();
}
} // namespace __cxxabiv1

namespace halix::test {

ThrowCount::ThrowCount() : m_start(t_thrown) {}

int ThrowCount::count() const
{
    return t_thrown - m_start;
}

} // namespace halix::test
