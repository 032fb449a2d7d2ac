#include "cli/suggest.h"

#include <algorithm>
#include <numeric>

#include "base/ascii.h"
#include "cli/command_list.h"

namespace cli {
namespace {}  // namespace

size_t editDistance(std::string_view a, std::string_view b) {
  // One row of the distance matrix: row[j] is the distance between the part of
  // `a` read so far and the first j bytes of `b`.
  std::vector<size_t> row(b.size() + 1);
  std::iota(row.begin(), row.end(), size_t{0});
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t above = row[j];
      size_t substitution = diagonal + (a[i - 1] == b[j - 1] ? 0 : 1);
      row[j] = std::min({above + 1, row[j - 1] + 1, substitution});
      diagonal = above;
    }
  }
  return row[b.size()];
}

std::vector<std::string> suggestionsFor(const Command& command, std::string_view word) {
  std::string typed = base::asciiLower(word);
  std::vector<std::string> out;
  for (const Command* child : command.commands()) {
    if (!isAvailable(*child)) continue;
    std::string name = base::asciiLower(child->name());
    if (editDistance(typed, name) <= 2 || name.starts_with(typed)) out.push_back(child->name());
  }
  return out;
}

std::string suggestionBlock(const Command& command, std::string_view word) {
  std::vector<std::string> names = suggestionsFor(command, word);
  if (names.empty()) return "";
  std::string block = "\n\nDid you mean this?\n";
  for (const std::string& name : names) block += "\t" + name + "\n";
  return block;
}

}  // namespace cli
