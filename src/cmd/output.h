// Writing the program's own output on standard output.
#pragma once

#include <string_view>

#include "table/table.h"
#include "text/width.h"

namespace cmd {

// The environment variable that forces the East-Asian width mode ("1") or
// the normal one (any other non-empty value) for tables.
inline constexpr const char* kWidthOverrideVariable = "PX_EAST_ASIAN_WIDTH";

void print(std::string_view text);

// Gives each of the standard descriptors 0, 1 and 2 that is closed a
// read-only /dev/null, before anything else is opened: a file or a
// connection opened later can then not take its number and receive the
// program's output, and a write to a closed output still fails.
void reserveStandardStreams();

// Flushes standard output. When any write to it failed, says so on standard
// error and gives 1; otherwise gives `status`. (A write to a broken pipe has
// ended the program before: SIGPIPE keeps its default action.)
int finishOutput(int status);

// The width mode of this run, decided once from the environment.
text::WidthMode widthMode();

// A table with the program's settings.
table::Table newTable();
void printTable(const table::Table& table);

}  // namespace cmd
