// The server's names offered when a command line is completed: projects,
// targets, servers and job plans, asked for with the listing commands'
// operations under a time budget. Nothing is printed and the session is only
// read: no session, a failed exchange, an unexpected status, an undecodable
// answer or the end of the budget gives nothing, and the completion falls
// back to its default answer.
#pragma once

#include <chrono>
#include <optional>
#include <vector>

#include "cli/argument_completion.h"
#include "http/environment.h"

namespace commands {

using Candidates = std::optional<std::vector<cli::Candidate>>;
// A source of candidates for one positional word; `before` holds the
// positional words before it.
using CandidatesOf = Candidates (*)(const http::Environment& env, const cli::Args& before);

// How long the exchange with the server may take, from the loading of the
// session to the end of the answer: with the start of the program and the
// writing of the candidates, a completion stays well within two seconds.
inline constexpr auto kCompletionBudget = std::chrono::milliseconds(1500);

// The projects' names, with their descriptions.
Candidates projectCandidates(const http::Environment& env, const cli::Args& before);
// The targets of the project named by the first word.
Candidates targetCandidates(const http::Environment& env, const cli::Args& before);
// The servers' names as the installation listing takes them, with their
// display names.
Candidates serverCandidates(const http::Environment& env, const cli::Args& before);
// The job plans' numbers, with their names.
Candidates jobPlanCandidates(const http::Environment& env, const cli::Args& before);
// Asks the server for the targets of the project named by the first word
// and, once it has answered, offers nothing (not even file names): for the
// words the server has no list of. Without an answer, the default.
Candidates nothingOnceProjectAnswers(const http::Environment& env, const cli::Args& before);

}  // namespace commands
