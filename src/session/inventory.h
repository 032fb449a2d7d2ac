// The inventory documents: what the server manages, as its lists send it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace session {

struct EnvironmentProperties {
  std::int32_t Id = 0;
  std::string Key;
  std::string Value;
};

struct PluginDataSet {
  std::int16_t Id = 0;
  std::string PluginData;
};

struct Server {
  std::string BuildStore;
  std::string Displayname;
  std::vector<session::EnvironmentProperties> EnvironmentProperties;
  std::string Hostname;
  std::vector<std::string> Hostnames;
  std::int32_t Optlock = 0;
  std::optional<session::PluginDataSet> PluginDataSet;
  std::string Product;
  bool ServerEnabled = false;
  std::string Version;
};

struct Owner {
  std::string Description;
  std::string Email;
  bool Enabled = false;
  std::string Firstname;
  std::string Lastname;
  std::int32_t Optlock = 0;
  bool SourceType = false;
  std::string Username;
};

struct Project {
  std::string CreateDate;
  std::string Description;
  bool Enabled = false;
  std::string LogDirectory;
  std::string Name;
  std::int32_t Optlock = 0;
  std::string OrchestrationFileName;
  std::optional<session::Owner> Owner;
  std::optional<session::PluginDataSet> PluginDataSet;
};

struct JobPlan {
  std::string Description;
  std::int32_t Id = 0;
  std::string Name;
  std::string PlanData;
  std::string SecurityName;
};

struct EnvType {
  std::string Live;
  std::string Name;
  std::string ConfigurationApprovalGroup;
};

struct Environment {
  std::optional<session::EnvType> EnvType;
  std::string EnvTypeName;
  bool EnvironmentEnabled = false;
  std::string Hostname;
  std::int32_t Id = 0;
  std::string Name;
  std::int32_t Optlock = 0;
  std::string Owner;
  std::string ServerDisplayName;
  std::string SnapshotsPath;
  bool Validated = false;
};

struct Servers {
  std::vector<session::Server> Server;
};
struct Projects {
  std::vector<session::Project> Project;
};
struct JobPlans {
  std::vector<session::JobPlan> JobPlan;
};
struct Environments {
  std::vector<session::Environment> Environment;
};

// Receives the entries of a list one by one, in document order.
template <class Item>
using Each = std::function<void(Item&&)>;

// Decodes one list document as it arrives: feed() its pieces in order, then
// finish() gives the result. Every entry of the list is handed to the `each`
// the feed was made with as soon as the entry is read, and not kept; on a
// failure, the entries before it have been handed on.
class ListFeed {
 public:
  virtual ~ListFeed() = default;
  virtual void feed(std::string_view piece) = 0;
  virtual base::Status finish() = 0;
};

std::unique_ptr<ListFeed> serverFeed(Each<Server> each);
std::unique_ptr<ListFeed> projectFeed(Each<Project> each);
std::unique_ptr<ListFeed> jobPlanFeed(Each<JobPlan> each);
std::unique_ptr<ListFeed> environmentFeed(Each<Environment> each);

// Each decodes a whole response body into `out`, which starts empty.
base::Status decodeServers(std::string_view body, Servers& out);
base::Status decodeProjects(std::string_view body, Projects& out);
base::Status decodeJobPlans(std::string_view body, JobPlans& out);
base::Status decodeEnvironments(std::string_view body, Environments& out);

}  // namespace session
