#include "session/inventory.h"

#include "xml/schema.h"

namespace session {
namespace {

const xml::Schema<PluginDataSet>& pluginDataSetSchema() {
  static const auto schema =
      xml::Schema<PluginDataSet>().int16("id", &PluginDataSet::Id).text("pluginData", &PluginDataSet::PluginData);
  return schema;
}

const xml::Schema<Server>& serverSchema() {
  static const auto properties = xml::Schema<EnvironmentProperties>()
                                     .int32("id", &EnvironmentProperties::Id)
                                     .text("key", &EnvironmentProperties::Key)
                                     .text("value", &EnvironmentProperties::Value);
  static const auto schema = xml::Schema<Server>()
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
  static const auto owner = xml::Schema<Owner>()
                                .text("description", &Owner::Description)
                                .text("email", &Owner::Email)
                                .boolean("enabled", &Owner::Enabled)
                                .text("firstname", &Owner::Firstname)
                                .text("lastname", &Owner::Lastname)
                                .int32("optlock", &Owner::Optlock)
                                .boolean("sourceType", &Owner::SourceType)
                                .text("username", &Owner::Username);
  static const auto schema = xml::Schema<Project>()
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
  static const auto envType = xml::Schema<EnvType>()
                                  .textAttribute("live", &EnvType::Live)
                                  .textAttribute("name", &EnvType::Name)
                                  .text("configurationApprovalGroup", &EnvType::ConfigurationApprovalGroup);
  static const auto schema = xml::Schema<Environment>()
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

// A document that is one list of `element` entries, decoded as it arrives.
// Stray text before the list element is passed over.
template <class Item>
class SchemaFeed final : public ListFeed {
 public:
  SchemaFeed(const char* element, const xml::Schema<Item>& schema, Each<Item> each)
      : schema_(xml::Schema<Root>().recordEach(element, schema, std::move(each))),
        decoding_(schema_, root_, xml::TextBeforeRoot::kPassedOver) {}

  void feed(std::string_view piece) override { decoding_.feed(piece); }
  base::Status finish() override { return decoding_.finish(); }

 private:
  struct Root {};  // the list element itself holds nothing else
  xml::Schema<Root> schema_;
  Root root_;
  xml::Decoding<Root> decoding_;
};

base::Status decodeWhole(std::string_view body, const std::unique_ptr<ListFeed>& feed) {
  feed->feed(body);
  return feed->finish();
}

template <class Item>
Each<Item> appendTo(std::vector<Item>& list) {
  return [&list](Item&& item) { list.push_back(std::move(item)); };
}

}  // namespace

std::unique_ptr<ListFeed> serverFeed(Each<Server> each) {
  return std::make_unique<SchemaFeed<Server>>("Server", serverSchema(), std::move(each));
}

std::unique_ptr<ListFeed> projectFeed(Each<Project> each) {
  return std::make_unique<SchemaFeed<Project>>("Project", projectSchema(), std::move(each));
}

std::unique_ptr<ListFeed> jobPlanFeed(Each<JobPlan> each) {
  return std::make_unique<SchemaFeed<JobPlan>>("JobPlan", jobPlanSchema(), std::move(each));
}

std::unique_ptr<ListFeed> environmentFeed(Each<Environment> each) {
  return std::make_unique<SchemaFeed<Environment>>("environment", environmentSchema(), std::move(each));
}

base::Status decodeServers(std::string_view body, Servers& out) {
  return decodeWhole(body, serverFeed(appendTo(out.Server)));
}

base::Status decodeProjects(std::string_view body, Projects& out) {
  return decodeWhole(body, projectFeed(appendTo(out.Project)));
}

base::Status decodeJobPlans(std::string_view body, JobPlans& out) {
  return decodeWhole(body, jobPlanFeed(appendTo(out.JobPlan)));
}

base::Status decodeEnvironments(std::string_view body, Environments& out) {
  return decodeWhole(body, environmentFeed(appendTo(out.Environment)));
}

}  // namespace session
