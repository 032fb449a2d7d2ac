// The data px-sandbox serves: servers with their installations, projects
// with their packages and targets, and job plans. Read from JSON (the
// built-in fixture or a user's file); never changed while serving.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace sandbox {

struct EnvironmentProperty {
  int64_t id = 0;
  std::string key;
  std::string value;
};

struct PluginDataSet {
  int64_t id = 0;
  std::string pluginData;
};

struct EnvType {
  std::string name;
  std::string live;  // served as written, not as a boolean
  std::string configurationApprovalGroup;
};

struct Installation {
  int64_t id = 0;
  std::string name;
  std::string envTypeName;
  std::optional<EnvType> envType;
  bool environmentEnabled = false;
  std::string hostname;
  std::string owner;
  std::string serverDisplayName;
  std::string snapshotsPath;
  bool validated = false;
  int64_t optlock = 0;
};

struct Server {
  std::string hostname;  // the server's name in request paths and targets
  std::string displayname;
  std::vector<std::string> hostnames;
  std::string product;
  std::string version;
  bool serverEnabled = false;
  std::string buildStore;
  int64_t optlock = 0;
  std::vector<EnvironmentProperty> environmentProperties;
  std::optional<PluginDataSet> pluginDataSet;
  std::vector<Installation> installations;
};

struct Owner {
  std::string username;
  std::string firstname;
  std::string lastname;
  std::string email;
  std::string description;
  bool enabled = false;
  bool sourceType = false;
  int64_t optlock = 0;
};

struct Project {
  std::string name;
  std::string description;
  bool enabled = false;
  std::string createDate;
  std::string logDirectory;
  std::string orchestrationFileName;
  int64_t optlock = 0;
  std::optional<Owner> owner;
  std::optional<PluginDataSet> pluginDataSet;
  std::vector<std::string> packages;  // oldest first: the last is the latest
  std::vector<std::string> targets;   // SERVER.INSTALLATION.CONFIGURATION
};

struct JobPlan {
  int64_t id = 0;
  std::string name;
  std::string description;
  std::string planData;
  std::string securityName;
};

struct Fixture {
  std::vector<Server> servers;
  std::vector<Project> projects;
  std::vector<JobPlan> jobPlans;
};

// Parses fixture JSON. Errors name the offending member by its path, e.g.
// "projects[0].targets[1]: ...".
base::Result<Fixture> parseFixture(std::string_view json);
base::Result<Fixture> loadFixtureFile(const std::string& path);

// A server by its hostname, one of its hostnames or its display name.
const Server* findServer(const Fixture& fixture, std::string_view name);
const Project* findProject(const Fixture& fixture, std::string_view name);
const JobPlan* findJobPlan(const Fixture& fixture, int64_t id);

// Splits a target name at its dots; exactly three parts, else nothing.
struct TargetParts {
  std::string server, installation, configuration;
};
std::optional<TargetParts> splitTarget(std::string_view target);

}  // namespace sandbox
