/*
 * Decodes the server's XML list answers into Server, Project, JobPlan and Environment records.
 * Each record type has a schema that a function-local static builds on first use and that later
 * calls reuse. The nested schemas (plugin data set, owner, environment properties, environment
 * type) are plugged into the outer ones. The each* functions hand every decoded entry to a
 * callback, the decode* functions build on them by appending into a vector of the output record,
 * and a decoding error comes back as the returned status.
 */
#include "cmd/inventory.h"

#include "xml/schema.h"

namespace cmd {
namespace {

// Shared by the server and project schemas, so the one static instance must outlive both, which a
// function-local static does.
const xml::Schema<PluginDataSet>& pluginDataSetSchema() {
  static const auto schema = xml::Schema<PluginDataSet>()
                                 .int16("id", &PluginDataSet::Id)
                                 .text("pluginData", &PluginDataSet::PluginData);
  return schema;
}

const xml::Schema<Server>& serverSchema() {
  // Schema of each entry in a server's environmentProperties list.
  static const auto properties = xml::Schema<EnvironmentProperties>()
                                     .int32("id", &EnvironmentProperties::Id)
                                     .text("key", &EnvironmentProperties::Key)
                                     .text("value", &EnvironmentProperties::Value);
  // Element names are matched as the server spells them, which can differ in case from the field
  // names ("displayname" fills Displayname).
  static const auto schema =
      xml::Schema<Server>()
          .text("buildStore", &Server::BuildStore)
          .text("displayname", &Server::Displayname)
          .recordList("environmentProperties", &Server::EnvironmentProperties, properties)
          .text("hostname", &Server::Hostname)
          .textList("hostnames", &Server::Hostnames)
          .int32("optlock", &Server::Optlock)
          .record("pluginDataSet", &Server::PluginDataSet, pluginDataSetSchema())
          .text("product", &Server::Product)
          .boolean("serverEnabled", &Server::ServerEnabled)
          .text("version", &Server::Version);
  return schema;
}

const xml::Schema<Project>& projectSchema() {
  // Schema of the owner nested inside each project.
  static const auto owner = xml::Schema<Owner>()
                                .text("description", &Owner::Description)
                                .text("email", &Owner::Email)
                                .boolean("enabled", &Owner::Enabled)
                                .text("firstname", &Owner::Firstname)
                                .text("lastname", &Owner::Lastname)
                                .int32("optlock", &Owner::Optlock)
                                .boolean("sourceType", &Owner::SourceType)
                                .text("username", &Owner::Username);
  static const auto schema =
      xml::Schema<Project>()
          .text("createDate", &Project::CreateDate)
          .text("description", &Project::Description)
          .boolean("enabled", &Project::Enabled)
          .text("logDirectory", &Project::LogDirectory)
          .text("name", &Project::Name)
          .int32("optlock", &Project::Optlock)
          .text("orchestrationFileName", &Project::OrchestrationFileName)
          .record("owner", &Project::Owner, owner)
          .record("pluginDataSet", &Project::PluginDataSet, pluginDataSetSchema());
  return schema;
}

const xml::Schema<JobPlan>& jobPlanSchema() {
  static const auto schema = xml::Schema<JobPlan>()
                                 .text("description", &JobPlan::Description)
                                 .int32("id", &JobPlan::Id)
                                 .text("name", &JobPlan::Name)
                                 .text("planData", &JobPlan::PlanData)
                                 .text("securityName", &JobPlan::SecurityName);
  return schema;
}

const xml::Schema<Environment>& environmentSchema() {
  // Live and Name are read from attributes of the envType element, and ConfigurationApprovalGroup
  // from a child element.
  static const auto envType = xml::Schema<EnvType>()
                                  .textAttribute("live", &EnvType::Live)
                                  .textAttribute("name", &EnvType::Name)
                                  .text("configurationApprovalGroup",
                                        &EnvType::ConfigurationApprovalGroup);
  static const auto schema =
      xml::Schema<Environment>()
          .record("envType", &Environment::EnvType, envType)
          .text("envTypeName", &Environment::EnvTypeName)
          .boolean("environmentEnabled", &Environment::EnvironmentEnabled)
          .text("hostname", &Environment::Hostname)
          .int32("id", &Environment::Id)
          .text("name", &Environment::Name)
          .int32("optlock", &Environment::Optlock)
          .text("owner", &Environment::Owner)
          .text("serverDisplayName", &Environment::ServerDisplayName)
          .text("snapshotsPath", &Environment::SnapshotsPath)
          .boolean("validated", &Environment::Validated);
  return schema;
}

// Decodes a document that is one list of `element` entries.
template <class Item>
base::Status decodeList(std::string_view body, const char* element, const xml::Schema<Item>& schema,
                        const Each<Item>& each) {
  // The wrapper record is empty: the document's only mapping is the repeated `element` entries,
  // each decoded with `schema` and passed to `each`, so nothing is stored in `list`.
  struct List {};
  List list;
  return xml::decode(body, xml::Schema<List>().recordEach(element, schema, each), list);
}

// The callback holds `list` by reference, so it must not be used after the vector is gone; the
// decode* functions use it only within their own call.
template <class Item>
Each<Item> appendTo(std::vector<Item>& list) {
  return [&list](Item&& item) { list.push_back(std::move(item)); };
}

}  // namespace

// Entries are matched as "Server" elements.
base::Status eachServer(std::string_view body, const Each<Server>& each) {
  return decodeList(body, "Server", serverSchema(), each);
}

base::Status eachProject(std::string_view body, const Each<Project>& each) {
  return decodeList(body, "Project", projectSchema(), each);
}

base::Status eachJobPlan(std::string_view body, const Each<JobPlan>& each) {
  return decodeList(body, "JobPlan", jobPlanSchema(), each);
}

// Unlike the other three, the entry element name is lowercase.
base::Status eachEnvironment(std::string_view body, const Each<Environment>& each) {
  return decodeList(body, "environment", environmentSchema(), each);
}

// Appends to out.Server without clearing it, so entries already in the vector stay in front.
base::Status decodeServers(std::string_view body, Servers& out) { return eachServer(body, appendTo(out.Server)); }

base::Status decodeProjects(std::string_view body, Projects& out) {
  return eachProject(body, appendTo(out.Project));
}

base::Status decodeJobPlans(std::string_view body, JobPlans& out) {
  return eachJobPlan(body, appendTo(out.JobPlan));
}

base::Status decodeEnvironments(std::string_view body, Environments& out) {
  return eachEnvironment(body, appendTo(out.Environment));
}

}  // namespace cmd
