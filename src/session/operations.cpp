/*
 * Fills an operation's path placeholders with the given segments, and checks statuses against the
 * operation's accepted list.
 */
#include "session/operations.h"

#include <algorithm>

namespace session {

std::string operationPath(const Operation& operation, std::span<const std::string> segments, std::string_view query) {
  std::string path;
  std::string_view rest = operation.path;
  std::size_t next = 0;
  // Each "{}" takes the next segment, so "project/{}/list" with {"a"} gives "project/a/list".
  // Placeholders beyond the segments become empty, and extra segments are ignored.
  for (std::size_t at; (at = rest.find("{}")) != std::string_view::npos; rest.remove_prefix(at + 2)) {
    path.append(rest.substr(0, at));
    if (next < segments.size()) path.append(segments[next++]);
  }
  path.append(rest);
  if (!query.empty()) path.append("?").append(query);
  return path;
}

bool accepts(const Operation& operation, int status) {
  // An empty accepted list means any status passes.
  return operation.accepted.size() == 0 ||
         std::find(operation.accepted.begin(), operation.accepted.end(), status) != operation.accepted.end();
}

}  // namespace session
