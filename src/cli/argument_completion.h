// Completion of a command's positional words from sources of candidates, one
// source per position.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/command.h"

namespace cli {

struct Candidate {
  std::string name;
  std::string description;  // may be empty
};

// The candidates for one positional word, given the positional words before
// it; nothing when they cannot be found out.
using CandidateSource = std::function<std::optional<std::vector<Candidate>>(const Args& before)>;

// A completion function that asks sources[i] for the i-th positional word
// (the last source also for every later word when `lastRepeats`). When the
// source gives candidates, those whose names begin with the partial word are
// offered, with kNoFileCompletion even when none is left. A word without a
// source, or whose source gives nothing, gets the default answer: no
// candidates, file names allowed.
CompletionFunction argumentCompletion(std::vector<CandidateSource> sources, bool lastRepeats = false);

}  // namespace cli
