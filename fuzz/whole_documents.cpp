/*
 * Makes whole-body decoders out of the streaming inventory feeds. Each feed gets a callback that
 * appends every item to the matching vector in `out`. It is then handed the entire body in one
 * call and finished, and its status is returned.
 */
#include "whole_documents.h"

#include <memory>
#include <utility>

namespace session {
namespace {

base::Status decodeWhole(std::string_view body, const std::unique_ptr<ListFeed>& feed) {
  feed->feed(body);
  return feed->finish();
}

template <class Item>
Each<Item> appendTo(std::vector<Item>& list) {
  // The lambda holds `list` by reference, so the vector must outlive the feed; the feed is
  // destroyed once decodeWhole has returned.
  return [&list](Item&& item) { list.push_back(std::move(item)); };
}

}  // namespace

base::Status decodeServers(std::string_view body, Servers& out) {
  return decodeWhole(body, serverFeed(appendTo(out.server)));
}

base::Status decodeProjects(std::string_view body, Projects& out) {
  return decodeWhole(body, projectFeed(appendTo(out.project)));
}

base::Status decodeJobPlans(std::string_view body, JobPlans& out) {
  return decodeWhole(body, jobPlanFeed(appendTo(out.jobPlan)));
}

base::Status decodeEnvironments(std::string_view body, Environments& out) {
  return decodeWhole(body, environmentFeed(appendTo(out.environment)));
}

}  // namespace session
