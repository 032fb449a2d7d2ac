/*
 * Builds a completion function that picks a candidate source by how many positional words come
 * before the partial word. It asks that source for candidates and keeps those whose names start
 * with the partial word, with the description after a tab when there is one.
 */
#include "cli/argument_completion.h"

#include "cli/completion_request.h"

namespace cli {
namespace {

const CandidateSource* sourceFor(const std::vector<CandidateSource>& sources, bool lastRepeats, std::size_t position) {
  if (position < sources.size()) return &sources[position];
  // With lastRepeats, every position past the end reuses the last source; an empty list gives no
  // source at all.
  if (lastRepeats && !sources.empty()) return &sources.back();
  return nullptr;
}

Completions offered(const std::vector<Candidate>& candidates, const std::string& partial) {
  Completions completions{{}, kNoFileCompletion};
  for (const Candidate& candidate : candidates) {
    if (!candidate.name.starts_with(partial)) continue;
    completions.candidates.push_back(candidate.description.empty() ? candidate.name
                                                                   : candidate.name + "\t" + candidate.description);
  }
  return completions;
}

}  // namespace

CompletionFunction argumentCompletion(std::vector<CandidateSource> sources, bool lastRepeats) {
  return [sources = std::move(sources), lastRepeats](Command&, const Args& before, const std::string& partial) {
    const CandidateSource* source = sourceFor(sources, lastRepeats, before.size());
    // An empty std::function counts as no source; it and a source that gives nothing both yield
    // the default Completions.
    if (source == nullptr || !*source) return Completions{};
    const std::optional<std::vector<Candidate>> candidates = (*source)(before);
    if (!candidates) return Completions{};
    return offered(*candidates, partial);
  };
}

}  // namespace cli
