#pragma once

// Sizes of the voice assistant panel.

namespace halix {

inline constexpr double kVelmiraDefaultWidth = 512.0;
inline constexpr double kVelmiraBorderRadius = 20.0;
inline constexpr double kVelmiraPadding = 16.0;

// The width actually used: the default width on every desktop window.
inline constexpr double kVelmiraContainerWidth(double /*windowWidth*/)
{
    return kVelmiraDefaultWidth;
}

} // namespace halix
