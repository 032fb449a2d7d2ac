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
#include "xml/presence.h"

namespace session {

struct EnvironmentProperties {
  std::int32_t id = 0;
  std::string key;
  std::string value;
  xml::Presence present;  // which of the members above the document carried
};

struct PluginDataSet {
  std::int16_t id = 0;
  std::string pluginData;
  xml::Presence present;  // which of the members above the document carried
};

struct Server {
  std::string buildStore;
  std::string displayname;
  std::vector<EnvironmentProperties> environmentProperties;
  std::string hostname;
  std::vector<std::string> hostnames;
  std::int32_t optlock = 0;
  std::optional<PluginDataSet> pluginDataSet;
  std::string product;
  bool serverEnabled = false;
  std::string version;
  xml::Presence present;  // which of the members above the document carried
};

struct Owner {
  std::string description;
  std::string email;
  bool enabled = false;
  std::string firstname;
  std::string lastname;
  std::int32_t optlock = 0;
  bool sourceType = false;
  std::string username;
  xml::Presence present;  // which of the members above the document carried
};

struct Project {
  std::string createDate;
  std::string description;
  bool enabled = false;
  std::string logDirectory;
  std::string name;
  std::int32_t optlock = 0;
  std::string orchestrationFileName;
  std::optional<Owner> owner;
  std::optional<PluginDataSet> pluginDataSet;
  xml::Presence present;  // which of the members above the document carried
};

struct JobPlan {
  std::string description;
  std::int32_t id = 0;
  std::string name;
  std::string planData;
  std::string securityName;
  xml::Presence present;  // which of the members above the document carried
};

struct EnvType {
  std::string live;
  std::string name;
  std::string configurationApprovalGroup;
  xml::Presence present;  // which of the members above the document carried
};

struct Environment {
  std::optional<EnvType> envType;
  std::string envTypeName;
  bool environmentEnabled = false;
  std::string hostname;
  std::int32_t id = 0;
  std::string name;
  std::int32_t optlock = 0;
  std::string owner;
  std::string serverDisplayName;
  std::string snapshotsPath;
  bool validated = false;
  xml::Presence present;  // which of the members above the document carried
};

// Whether the document carried `member`, the address of one of the text,
// number or boolean members of `record`: an element or attribute that was
// there, even empty. A member it left out keeps its default value, and only
// this tells the two apart.
bool carried(const EnvironmentProperties& record, const void* member);
bool carried(const PluginDataSet& record, const void* member);
bool carried(const Server& record, const void* member);
bool carried(const Owner& record, const void* member);
bool carried(const Project& record, const void* member);
bool carried(const JobPlan& record, const void* member);
bool carried(const EnvType& record, const void* member);
bool carried(const Environment& record, const void* member);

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

}  // namespace session
