/*
 * Builds the three result pages by looking requests up in a fixture that is only read. Each
 * function first finds its project or job plan and returns a 400 page with one "Error" item when
 * it is missing. deployAnswer then checks the target and the package in that order. Only when all
 * checks pass does it take a job id from the caller's shared atomic counter, which is the only
 * state these functions change.
 */
#include "operations.h"

#include <charconv>

namespace sandbox {
namespace {

constexpr std::string_view kJobPlanPackage = "com.halvorin.plexaro.domain.jobplan.";

// Keeps the caller's title, so an error page has the same heading as the success page it replaces.
PageAnswer errorAnswer(std::string title, std::string message) {
  return {400, {std::move(title), {{"Error", std::move(message)}}}};
}

std::string joinTarget(const TargetParts& t) { return t.server + "." + t.installation + "." + t.configuration; }

// Compares each part of the fixture's targets with the wanted target; a fixture target that does
// not split into three parts is skipped.
bool hasTarget(const Project& project, const TargetParts& wanted) {
  for (const auto& name : project.targets) {
    auto parts = splitTarget(name);
    if (parts && parts->server == wanted.server && parts->installation == wanted.installation &&
        parts->configuration == wanted.configuration) {
      return true;
    }
  }
  return false;
}

bool hasPackage(const Project& project, const std::string& name) {
  for (const auto& p : project.packages) {
    if (p == name) return true;
  }
  return false;
}

// A decimal integer with an optional sign; leading zeros allowed.
std::optional<int64_t> parseId(std::string_view text) {
  // from_chars does not accept a leading '+', so it is removed here first. "+-5" is refused
  // because from_chars would otherwise read "-5". "+007" gives 7, "-3" gives -3, and "12a", "" and
  // values beyond int64_t give nothing.
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    if (text.starts_with('-')) return std::nullopt;
  }
  int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

}  // namespace

// Items follow the order of the project's targets in the fixture; a project without targets gives
// 200 with no items.
PageAnswer targetsAnswer(const Fixture& fixture, std::string_view projectName) {
  std::string title = "Targets of project " + std::string(projectName);
  const Project* project = findProject(fixture, projectName);
  if (!project) {
    return errorAnswer(title, "Project '" + std::string(projectName) + "' does not exist");
  }
  PageAnswer answer{200, {title, {}}};
  for (const auto& target : project->targets) answer.page.items.push_back({"Target", target});
  return answer;
}

// The order of the checks decides the answer. An unknown project gives 400. A missing target gives
// 200 "NOT STARTED" and uses no job id. A missing package gives 400. Only a started job calls
// fetch_add, so concurrent deployments get distinct ids: with the counter at 5, the page shows 5
// and the counter becomes 6.
PageAnswer deployAnswer(const Fixture& fixture, const DeployRequest& request, std::atomic<int64_t>& nextJobId) {
  const std::string title = "Deployment of project " + request.project;
  const std::string target = joinTarget(request.target);
  const Project* project = findProject(fixture, request.project);
  if (!project) return errorAnswer(title, "Project '" + request.project + "' does not exist");
  if (!hasTarget(*project, request.target)) {
    return {200,
            {title, {{"Deployment Job Status", "NOT STARTED"}, {"Message", "No entity found for target " + target}}}};
  }
  // value_or("") makes an absent name and an empty one both mean the last package in the list.
  std::string package = request.packageName.value_or("");
  if (package.empty()) {
    if (project->packages.empty()) {
      return errorAnswer(title, "Project '" + request.project + "' has no packages to deploy");
    }
    package = project->packages.back();
  } else if (!hasPackage(*project, package)) {
    return errorAnswer(title, "Package '" + package + "' does not exist in project '" + request.project + "'");
  }
  PageAnswer answer{200,
                    {title,
                     {{"Deployment Job Id", std::to_string(nextJobId.fetch_add(1))},
                      {"Deployment Job Status", "STARTED"},
                      {"Project", request.project},
                      {"Package", package},
                      {"Target", target},
                      {"Started by", request.user}}}};
  // Dictionary items follow the fixed items, one per entry, in request order.
  for (const auto& item : request.dictionaryItems) {
    answer.page.items.push_back({"Dictionary item", item});
  }
  return answer;
}

// An id that does not parse and an unknown id give the same 400 text. That text repeats the id as
// sent ("007"), while a success shows the plan's id in decimal ("7").
PageAnswer jobPlanRunAnswer(const Fixture& fixture, std::string_view idText, const std::string& user) {
  const std::string title = "Job plan run";
  auto id = parseId(idText);
  const JobPlan* plan = id ? findJobPlan(fixture, *id) : nullptr;
  if (!plan) {
    return errorAnswer(
        title, std::string(kJobPlanPackage) + "JobPlanNotFoundException: No job plan with id " + std::string(idText));
  }
  return {200,
          {title,
           {{"Job plan", plan->name},
            {"Job plan id", std::to_string(plan->id)},
            {"Status", std::string(kJobPlanPackage) + "JobPlanStatus.RUNNING"},
            {"Started by", user}}}};
}

}  // namespace sandbox
