#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace halix::test {

// Whether this build runs under the sanitizers: every step is slower, and their shadow memory
// makes resident sizes say nothing of the code's own.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kUnderSanitizers = true;
#else
inline constexpr bool kUnderSanitizers = false;
#endif

// How many times longer the same test takes in this build (the sanitizers'), as
// tests/CMakeLists.txt sets it for the tests' time limits too.
inline constexpr int kSlowdown = HALIX_TEST_SLOWDOWN;

// How long a test waits for a state it needs before it fails: room for the slowest path (a
// whole site signed in, a document of tens of megabytes refused) on a loaded two-core machine.
// A wait ends as soon as its state holds, so only a failure takes this long. It stays well below
// a test's time limit, so that a failure says what it waited for.
inline constexpr int kWaitMs = 90 * 1000 * kSlowdown;

// Runs the event loop until `done` holds or `timeoutMs` passed; returns `done()`. For a state
// that has to come; a wait for something that may never come needs a state that tells it did not.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = kWaitMs);

// waitUntil as an assertion that names what it waited for when the state does not come:
//   ASSERT_TRUE(waitFor([&] { return view->rowCount() > 0; }, "the contacts listed"));
testing::AssertionResult waitFor(const std::function<bool()>& done, const std::string& what, int timeoutMs = kWaitMs);

// Lets queued calls (disposals, coalesced refreshes) run.
void processEvents(int turns = 3);

} // namespace halix::test
