/*
 * Converts a piece's offsets into the edges of its segments and makes moved copies of it.
 */
#include "utils/dialplan/DialplanLink.h"

namespace halix {

int DialplanLink::xTransform(int v) const
{
    switch (direction) {
    case DialplanPathDirection::horizontal:
        return 0;
    case DialplanPathDirection::topLeft:
    case DialplanPathDirection::bottomLeft:
        // A corner on the left shifts by 56: x = 4 gives 60 for topLeft, but 4 for topRight.
        return v + 56;
    default:
        return v;
    }
}

int DialplanLink::yTransform(int v) const
{
    switch (direction) {
    case DialplanPathDirection::vertical:
        return 0;
    case DialplanPathDirection::topLeft:
    case DialplanPathDirection::topRight:
        return v + 56;
    default:
        return v;
    }
}

DialplanLink DialplanLink::copyWith(std::optional<int> newX, std::optional<int> newY) const
{
    DialplanLink copy = *this;
    // The key changes even when neither coordinate is given.
    copy.key = DialplanPath::freshKey();
    if (newX)
        copy.x = *newX;
    if (newY)
        copy.y = *newY;
    return copy;
}

} // namespace halix
