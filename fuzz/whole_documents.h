// The inventory lists decoded whole. px hands each entry on as it is read
// and never holds a list; the fuzz targets compare that with a whole decode,
// the session tests read whole documents, and the decoding benchmark times
// one.
#pragma once

#include <string_view>
#include <vector>

#include "base/result.h"
#include "session/inventory.h"

namespace session {

struct Servers {
  std::vector<Server> server;
};
struct Projects {
  std::vector<Project> project;
};
struct JobPlans {
  std::vector<JobPlan> jobPlan;
};
struct Environments {
  std::vector<Environment> environment;
};

// Each decodes a whole response body into `out`, which starts empty.
base::Status decodeServers(std::string_view body, Servers& out);
base::Status decodeProjects(std::string_view body, Projects& out);
base::Status decodeJobPlans(std::string_view body, JobPlans& out);
base::Status decodeEnvironments(std::string_view body, Environments& out);

}  // namespace session
