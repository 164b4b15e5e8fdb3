#pragma once

#include <stdexcept>

namespace halix {

// An output key a module has no place for.
class DialplanLayoutError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace halix
