#include "cmd/output.h"

#include <cstdio>
#include <string>

namespace cmd {

void print(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

text::WidthMode widthMode() {
  static const text::WidthMode mode = text::widthModeFromEnvironment(kWidthOverrideVariable);
  return mode;
}

table::Table newTable() { return table::Table(widthMode()); }

void printTable(const table::Table& table) { table.render(print); }

}  // namespace cmd
