#pragma once

#include "support/FakeOperator.h"
#include "support/ScopedEnv.h"

#include <memory>

namespace halix::state {
class Container;
}

namespace halix::test {

// Points the console at `server`: forgets the connections kept alive to an earlier test's
// server (they must not be reused on its port), makes `server` listen and sets HALIX_API_URL to
// it while `apiUrl` lives. Fails the test when the server cannot listen.
void useLocalOperator(FakeOperator& server, std::unique_ptr<ScopedEnv>& apiUrl);

// Gives `container` the local operator service's fixed clock (FakeOperator::fixedNow).
void useFixedClock(state::Container& container);

// useLocalOperator, the fixed clock and the sample domain chosen in `container`.
void useSampleDomain(FakeOperator& server, std::unique_ptr<ScopedEnv>& apiUrl, state::Container& container);

// Signs in to the sample site as its site user; fails the test unless it ends signed in.
void signInToSampleSite(state::Container& container);

// The sample site of `server`.
FakeSite& sampleSite(FakeOperator& server);

} // namespace halix::test
