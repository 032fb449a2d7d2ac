// JSON text from a value: one string escaping, a compact and an indented form.
#pragma once

#include <string>
#include <string_view>

#include "json/value.h"

namespace json {

// The text as a JSON string literal, quotes included. Escaped: quote and
// backslash; \n \r \t; other bytes below 0x20 as \u00xx (lower-case hex);
// "<" ">" "&" as \u003c \u003e \u0026; U+2028 and U+2029; each byte that is
// not part of valid UTF-8 as \ufffd. Nothing else ("/" and other non-ASCII
// characters stay as they are).
std::string quote(std::string_view text);
// quote(text) appended to `out`.
void appendQuoted(std::string& out, std::string_view text);

// No white space at all.
std::string writeCompact(const Value& value);

// One member or element per line, one tab per nesting level, ": " after
// names, "{}" and "[]" for empty containers, no line break at the end.
std::string writeIndented(const Value& value);

}  // namespace json
