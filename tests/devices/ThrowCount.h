#pragma once

namespace halix::test {

// Counts the exceptions thrown on this thread while it lives, caught or not: the program's
// throws go through a counting stand-in for the runtime's own.
class ThrowCount
{
public:
    ThrowCount();
    int count() const;

private:
    int m_start;
};

} // namespace halix::test
