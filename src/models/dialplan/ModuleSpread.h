#pragma once

// Where the outputs of a voice menu stand under it: two columns apart, centred.

namespace halix {

struct ModuleSpread
{
    // Column offset of output i of b outputs.
    static constexpr int offset(int i, int b) { return 2 * (i - b / 2) + (b % 2 == 0 ? 1 : 0); }
    // Column offset of the time-out output after `choices` choice outputs, of `outputs` in all.
    static constexpr int timeoutOffset(int choices, int outputs)
    {
        return 2 * (choices / 2) + (outputs % 2 == 0 ? 1 : 0);
    }
};

} // namespace halix
