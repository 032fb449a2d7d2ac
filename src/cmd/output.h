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

// The width mode of this run, decided once from the environment.
text::WidthMode widthMode();

// A table with the program's settings.
table::Table newTable();
void printTable(const table::Table& table);

}  // namespace cmd
