#include "commands/candidates.h"

#include <string>
#include <utility>

#include "commands/request.h"
#include "commands/request_paths.h"
#include "http/environment.h"
#include "session/inventory.h"
#include "session/result_page.h"
#include "session/source.h"

namespace commands {
namespace {

using Clock = std::chrono::steady_clock;

// The client of the run's session, its exchanges bounded by the budget from
// now; nothing when there is no usable session. Never traces.
std::optional<session::Client> sessionClient() {
  const Clock::time_point start = Clock::now();
  const auto source = session::findSession(http::processEnvironment());
  if (!std::holds_alternative<session::Source>(source)) return std::nullopt;
  std::optional<session::Client> client(std::in_place);
  if (session::loadSession(std::get<session::Source>(source), *client)) return std::nullopt;
  client->debug = false;
  client->deadline = start + kCompletionBudget;
  return client;
}

// GETs the list at `relUrl` and turns each entry into a candidate as it is
// read. A list cut off by the budget gives nothing, like any failure.
template <class Item>
Candidates listed(std::string_view relUrl, std::unique_ptr<session::ListFeed> (*feedFor)(session::Each<Item>),
                  cli::Candidate (*candidateOf)(const Item&)) {
  const std::optional<session::Client> client = sessionClient();
  if (!client) return std::nullopt;
  std::vector<cli::Candidate> candidates;
  const std::unique_ptr<session::ListFeed> feed =
      feedFor([&](Item&& item) { candidates.push_back(candidateOf(item)); });
  const session::CallResult answer =
      sendRequest(*client, "GET", relUrl, {200}, [&](std::string_view piece) { feed->feed(piece); });
  if (answer.error || answer.status != 200) return std::nullopt;
  if (!answer.streamed) feed->feed(answer.body);
  if (feed->finish()) return std::nullopt;
  return candidates;
}

cli::Candidate projectCandidate(const session::Project& project) { return {project.name, project.description}; }
cli::Candidate serverCandidate(const session::Server& server) { return {server.hostname, server.displayname}; }
cli::Candidate jobPlanCandidate(const session::JobPlan& plan) { return {std::to_string(plan.id), plan.name}; }

}  // namespace

Candidates projectCandidates(const cli::Args&) {
  return listed(kProjectListPath, session::projectFeed, projectCandidate);
}

Candidates serverCandidates(const cli::Args&) { return listed(kServerListPath, session::serverFeed, serverCandidate); }

Candidates jobPlanCandidates(const cli::Args&) {
  return listed(kJobPlanListPath, session::jobPlanFeed, jobPlanCandidate);
}

Candidates targetCandidates(const cli::Args& before) {
  if (before.empty()) return std::nullopt;
  const std::optional<std::string> segment = pathSegment(before[0]);
  if (!segment) return std::nullopt;
  const std::optional<session::Client> client = sessionClient();
  if (!client) return std::nullopt;
  const session::CallResult answer = sendRequest(*client, "GET", targetListPath(*segment), {200});
  if (answer.error || answer.status != 200) return std::nullopt;
  session::Html page;
  if (session::decodeResultPage(answer.body, page)) return std::nullopt;
  const auto items = session::itemList(page);
  if (!items) return std::nullopt;
  std::vector<cli::Candidate> candidates;
  for (const session::Item& item : items.value()) candidates.push_back({item.value, ""});
  return candidates;
}

Candidates noCandidates(const cli::Args& before) {
  if (!targetCandidates(before)) return std::nullopt;
  return std::vector<cli::Candidate>{};
}

}  // namespace commands
