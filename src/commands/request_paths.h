// The paths of the listing requests, below the web-service root: the listing
// commands and the completion of their names send the same requests.
#pragma once

#include <string>
#include <string_view>

namespace commands {

inline constexpr std::string_view kProjectListPath = "project/list";
inline constexpr std::string_view kServerListPath = "server/list";
inline constexpr std::string_view kJobPlanListPath = "deployment/jobPlan/list";

// `projectSegment` is the project's name as one escaped path segment
// (pathSegment).
inline std::string targetListPath(std::string_view projectSegment) {
  return "project/" + std::string(projectSegment) + "/list";
}

}  // namespace commands
