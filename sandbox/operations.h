// The operations answered with a result page: a project's targets, a
// deployment run and a job-plan run. Each gives the status and the page.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fixture.h"
#include "pages.h"

namespace sandbox {

struct PageAnswer {
  int status = 200;
  ResultPage page;
};

// 200 with one "Target" item per target; 400 for an unknown project.
PageAnswer targetsAnswer(const Fixture& fixture, std::string_view project);

struct DeployRequest {
  std::string project;
  TargetParts target;
  std::optional<std::string> packageName;  // none or empty: the latest package
  std::vector<std::string> dictionaryItems;
  std::string user;
};

// 200 with the started job (its id taken from `nextJobId`); 200 with a
// "No entity found" item for a target the project does not have; 400 for an
// unknown project or package.
PageAnswer deployAnswer(const Fixture& fixture, const DeployRequest& request, std::atomic<int64_t>& nextJobId);

// 200 for a known job plan (the id as decimal text, sign and leading zeros
// allowed); 400 with a not-found exception text otherwise.
PageAnswer jobPlanRunAnswer(const Fixture& fixture, std::string_view idText, const std::string& user);

}  // namespace sandbox
