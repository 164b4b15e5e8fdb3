#pragma once

#include "constants/SVGIcon.h"

#include <optional>

namespace halix {

// How a control is drawn beyond its kind; nothing here changes what it writes.
struct ControlLook
{
    enum class Tone { Plain, Danger, Success };

    // Button: its icon; a button with an icon and no label is an icon button.
    std::optional<SVGIcon> icon;
    // Button: drawn in the danger (red) or success (green; grey while disabled) colour.
    Tone tone = Tone::Plain;
    // Button: centred on its line.
    bool centered = false;
    // Row: children stacked instead of side by side.
    bool vertical = false;
    // Row: side by side while they fit, the others on further lines when the row is narrow.
    bool wraps = false;
    // Row list: inside a frame; a fixed height (0: as tall as its rows).
    bool framed = false;
    int height = 0;
    // Text and choice: a narrow field. Language: the compact picker, flags only.
    bool narrow = false;

    friend bool operator==(const ControlLook&, const ControlLook&) = default;
};

} // namespace halix
