// Suggestions for a word that names no command.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/command.h"

namespace cli {

// Levenshtein distance over bytes, each insertion, deletion and substitution
// costing 1.
size_t editDistance(std::string_view a, std::string_view b);

// The names of the available children of `command`, in the order added, that
// lie within edit distance 2 of `word` or begin with it, both compared in
// lower case (ASCII letters only are folded).
std::vector<std::string> suggestionsFor(const Command& command, std::string_view word);

// "\n\nDid you mean this?\n" and one "\t<name>\n" per suggestion, or "" when
// there is none.
std::string suggestionBlock(const Command& command, std::string_view word);

}  // namespace cli
