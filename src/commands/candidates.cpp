/*
 * Produces completion candidates from the server's lists without printing anything. Each source
 * loads the stored session through boundedSession, whose transport stops at the completion budget,
 * then exchanges quietly with one listing operation. List sources decode the answer piece by piece
 * through a feed, while targets decode a whole result page. Any failure along the way gives
 * nothing, so the caller falls back to its default.
 */
#include "commands/candidates.h"

#include <string>
#include <utility>

#include "commands/request.h"
#include "session/inventory.h"
#include "session/load_session.h"
#include "session/result_page.h"

namespace commands {
namespace {

using Clock = std::chrono::steady_clock;

// The stored session and a transport whose exchanges are bounded by the
// budget from now; nothing when there is no usable session. Never traces.
struct Bounded {
  session::StoredSession session;
  session::Transport transport;
};

std::optional<Bounded> boundedSession(const http::Environment& env) {
  // The clock starts before loading, so the load also counts against the budget: the deadline is
  // start plus 1500 ms.
  const Clock::time_point start = Clock::now();
  session::LoadedSession loaded = session::loadSession(env);
  if (loaded.problem) return std::nullopt;
  std::optional<Bounded> bounded(std::in_place);
  bounded->session = std::move(loaded.session);
  bounded->transport.deadline = start + kCompletionBudget;
  bounded->transport.exchangeLimit = loaded.exchangeLimit;
  return bounded;
}

// Asks for the list of `operation` and turns each entry into a candidate as
// it is read. A list cut off by the budget gives nothing, like any failure.
template <class Item>
Candidates listed(const http::Environment& env, const session::Operation& operation,
                  std::unique_ptr<session::ListFeed> (*feedFor)(session::Each<Item>),
                  cli::Candidate (*candidateOf)(const Item&)) {
  std::optional<Bounded> bounded = boundedSession(env);
  if (!bounded) return std::nullopt;
  std::vector<cli::Candidate> candidates;
  const std::unique_ptr<session::ListFeed> feed =
      feedFor([&](Item&& item) { candidates.push_back(candidateOf(item)); });
  const session::CallResult answer =
      exchangeQuietly(bounded->transport, bounded->session, operation, session::operationPath(operation),
                      [&](std::string_view piece) { feed->feed(piece); });
  if (answer.error || !session::accepts(operation, answer.status)) return std::nullopt;
  // When the transport kept the body instead of streaming it, the whole body goes through the feed
  // in one piece.
  if (!answer.streamed) feed->feed(answer.body);
  // A result from finish is taken as a failure, and the candidates gathered so far are dropped.
  if (feed->finish()) return std::nullopt;
  return candidates;
}

cli::Candidate projectCandidate(const session::Project& project) { return {project.name, project.description}; }
cli::Candidate serverCandidate(const session::Server& server) { return {server.hostname, server.displayname}; }
// The number becomes its decimal text, e.g. 42 gives "42", the word that startJobPlan takes.
cli::Candidate jobPlanCandidate(const session::JobPlan& plan) { return {std::to_string(plan.id), plan.name}; }

}  // namespace

Candidates projectCandidates(const http::Environment& env, const cli::Args&) {
  return listed(env, session::kListProjects, session::projectFeed, projectCandidate);
}

Candidates serverCandidates(const http::Environment& env, const cli::Args&) {
  return listed(env, session::kListServers, session::serverFeed, serverCandidate);
}

Candidates jobPlanCandidates(const http::Environment& env, const cli::Args&) {
  return listed(env, session::kListJobPlans, session::jobPlanFeed, jobPlanCandidate);
}

Candidates targetCandidates(const http::Environment& env, const cli::Args& before) {
  if (before.empty()) return std::nullopt;
  // The project name is escaped into one path segment; "." or ".." ends here without any request.
  const std::optional<std::string> segment = pathSegment(before[0]);
  if (!segment) return std::nullopt;
  std::optional<Bounded> bounded = boundedSession(env);
  if (!bounded) return std::nullopt;
  const std::string segments[] = {*segment};
  const session::CallResult answer = exchangeQuietly(bounded->transport, bounded->session, session::kListTargets,
                                                     session::operationPath(session::kListTargets, segments));
  // Only a list of targets is a list of targets: a refusal (400) is not.
  if (answer.error || answer.status != 200) return std::nullopt;
  session::Html page;
  if (session::decodeResultPage(answer.body, page)) return std::nullopt;
  const auto items = session::itemList(page);
  if (!items) return std::nullopt;
  std::vector<cli::Candidate> candidates;
  // Each item's value is offered with an empty description.
  for (const session::Item& item : items.value()) candidates.push_back({item.value, ""});
  return candidates;
}

Candidates nothingOnceProjectAnswers(const http::Environment& env, const cli::Args& before) {
  if (!targetCandidates(env, before)) return std::nullopt;
  // An empty list, unlike nothing, makes the completion offer no words at all.
  return std::vector<cli::Candidate>{};
}

}  // namespace commands
