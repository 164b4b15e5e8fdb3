#include "state/Container.h"

#include <gtest/gtest.h>

TEST(Container, Placeholder) { SUCCEED(); }
