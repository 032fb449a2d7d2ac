// The XML documents of the listing operations: servers, projects, job
// plans, the installations of one server, and the session check's groups.
#pragma once

#include <string>

#include "fixture.h"

namespace sandbox {

std::string serversDocument(const Fixture& fixture);
std::string projectsDocument(const Fixture& fixture);
std::string jobPlansDocument(const Fixture& fixture);
// The installations of `server`; an empty list for no server.
std::string environmentsDocument(const Server* server);
// The groups of the logged-in user, answered to the session check.
std::string groupsDocument(const std::string& username);

}  // namespace sandbox
