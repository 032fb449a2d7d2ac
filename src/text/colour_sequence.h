// Terminal colour sequences: ESC "[" [d{1,3} (";" d{1,3})*] and one of "m", "K", "|".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace text {

// Length of the colour sequence starting at `pos`, or 0 when none starts there.
std::size_t colourSequenceLength(std::string_view text, std::size_t pos);

// Writes `text` without its colour sequences to `out` and returns true; returns false, leaving
// `out` alone, when there is none to remove. One left-to-right pass: the result is not rescanned.
bool stripColourSequences(std::string_view text, std::string& out);

}  // namespace text
