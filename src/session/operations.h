// The server's operations: one row each, with the method, the path below the
// web-service root, the content type sent and the status codes the commands
// accept.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace session {

struct Operation {
  std::string_view method;
  // The path's pieces; each "{}" stands for the next path segment given.
  std::string_view path;
  std::string_view contentType;
  std::initializer_list<int> accepted;  // empty: any status
};

inline constexpr Operation kCreateToken{"POST", "user/create/token", "text/plain", {}};
inline constexpr Operation kCheckSession{"GET", "group/list", "text/xml", {200}};
inline constexpr Operation kListProjects{"GET", "project/list", "text/xml", {200}};
inline constexpr Operation kListServers{"GET", "server/list", "text/xml", {200}};
inline constexpr Operation kListJobPlans{"GET", "deployment/jobPlan/list", "text/xml", {200}};
inline constexpr Operation kListInstallations{"GET", "environment/{}/list", "text/xml", {200}};
inline constexpr Operation kListTargets{"GET", "project/{}/list", "text/xml", {200, 400}};
inline constexpr Operation kDeploy{"PUT", "deployment/{}/runjob/deploy/{}/{}/{}", "text/xml", {200, 400}};
inline constexpr Operation kStartJobPlan{"PUT", "deployment/jobPlan/run/{}", "text/xml", {200, 400}};

// The operation's path with `segments` (already escaped) in its places, and
// `query` (already escaped, without "?") after it when not empty.
std::string operationPath(const Operation& operation, std::span<const std::string> segments = {},
                          std::string_view query = {});

// Whether the operation accepts `status`.
bool accepts(const Operation& operation, int status);

}  // namespace session
