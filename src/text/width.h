// Display width of terminal text, and the width mode taken from the locale.
#pragma once

#include <cstddef>
#include <string_view>

namespace text {

// kEastAsian counts the Ambiguous class as two cells, as CJK terminals do.
enum class WidthMode { kNormal, kEastAsian };

// The mode from an override variable's value and LC_ALL, LC_CTYPE, LANG (each may be null = unset).
WidthMode widthModeFor(const char* overrideValue, const char* lcAll, const char* lcCtype, const char* lang);

// Reads the environment once per call: the override variable named `overrideVariable`, then the locale.
WidthMode widthModeFromEnvironment(const char* overrideVariable);

// Display width in terminal cells. Colour sequences count nothing; each byte that is not part of
// well-formed UTF-8 counts as one U+FFFD. Callers measuring many texts should keep a text::Meter.
std::size_t displayWidth(std::string_view text, WidthMode mode);

}  // namespace text
