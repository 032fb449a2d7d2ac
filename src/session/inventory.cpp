/*
 * Describes each inventory record type as an xml::Schema, which maps element names (and, for
 * EnvType, attributes) to members. The schemas are used in two ways. carried() asks a record's
 * schema whether the document supplied a given member. The feed factories wrap a schema in
 * SchemaFeed, which decodes a list document piece by piece and hands each entry to the callback.
 * Every schema is a function-local static built on its first call, and the same object serves the
 * feeds, carried() and any record that nests it.
 */
#include "session/inventory.h"

#include "xml/schema.h"

namespace session {
namespace {

// id is 16 bits wide: -32768 decodes, while 40000 fails the whole document with "value out of
// range".
const xml::Schema<PluginDataSet>& pluginDataSetSchema() {
  static const auto schema = xml::Schema<PluginDataSet>()
                                 .int16("id", &PluginDataSet::id)
                                 .text("pluginData", &PluginDataSet::pluginData)
                                 .presence(&PluginDataSet::present);
  return schema;
}

// Integer and boolean elements are trimmed before parsing, but text elements keep their spaces.
const xml::Schema<EnvironmentProperties>& propertiesSchema() {
  static const auto schema = xml::Schema<EnvironmentProperties>()
                                 .int32("id", &EnvironmentProperties::id)
                                 .text("key", &EnvironmentProperties::key)
                                 .text("value", &EnvironmentProperties::value)
                                 .presence(&EnvironmentProperties::present);
  return schema;
}

const xml::Schema<Owner>& ownerSchema() {
  static const auto schema = xml::Schema<Owner>()
                                 .text("description", &Owner::description)
                                 .text("email", &Owner::email)
                                 .boolean("enabled", &Owner::enabled)
                                 .text("firstname", &Owner::firstname)
                                 .text("lastname", &Owner::lastname)
                                 .int32("optlock", &Owner::optlock)
                                 .boolean("sourceType", &Owner::sourceType)
                                 .text("username", &Owner::username)
                                 .presence(&Owner::present);
  return schema;
}

// live and name are read from attributes of the envType element, and configurationApprovalGroup
// from a child element.
const xml::Schema<EnvType>& envTypeSchema() {
  static const auto schema = xml::Schema<EnvType>()
                                 .textAttribute("live", &EnvType::live)
                                 .textAttribute("name", &EnvType::name)
                                 .text("configurationApprovalGroup", &EnvType::configurationApprovalGroup)
                                 .presence(&EnvType::present);
  return schema;
}

// hostnames gathers every occurrence in document order, even when other elements come between
// them. environmentProperties appends one record per element, and pluginDataSet is set when its
// element appears.
const xml::Schema<Server>& serverSchema() {
  static const auto schema =
      xml::Schema<Server>()
          .text("buildStore", &Server::buildStore)
          .text("displayname", &Server::displayname)
          .recordList("environmentProperties", &Server::environmentProperties, propertiesSchema())
          .text("hostname", &Server::hostname)
          .textList("hostnames", &Server::hostnames)
          .int32("optlock", &Server::optlock)
          .record("pluginDataSet", &Server::pluginDataSet, pluginDataSetSchema())
          .text("product", &Server::product)
          .boolean("serverEnabled", &Server::serverEnabled)
          .text("version", &Server::version)
          .presence(&Server::present);
  return schema;
}

// A repeated owner element fills the same Owner: username from the first and email from the second
// both end up in it.
const xml::Schema<Project>& projectSchema() {
  static const auto schema = xml::Schema<Project>()
                                 .text("createDate", &Project::createDate)
                                 .text("description", &Project::description)
                                 .boolean("enabled", &Project::enabled)
                                 .text("logDirectory", &Project::logDirectory)
                                 .text("name", &Project::name)
                                 .int32("optlock", &Project::optlock)
                                 .text("orchestrationFileName", &Project::orchestrationFileName)
                                 .record("owner", &Project::owner, ownerSchema())
                                 .record("pluginDataSet", &Project::pluginDataSet, pluginDataSetSchema())
                                 .presence(&Project::present);
  return schema;
}

const xml::Schema<JobPlan>& jobPlanSchema() {
  static const auto schema = xml::Schema<JobPlan>()
                                 .text("description", &JobPlan::description)
                                 .int32("id", &JobPlan::id)
                                 .text("name", &JobPlan::name)
                                 .text("planData", &JobPlan::planData)
                                 .text("securityName", &JobPlan::securityName)
                                 .presence(&JobPlan::present);
  return schema;
}

// Nested envType elements decode through the shared EnvType schema, so a missing element leaves
// the optional empty.
const xml::Schema<Environment>& environmentSchema() {
  static const auto schema = xml::Schema<Environment>()
                                 .record("envType", &Environment::envType, envTypeSchema())
                                 .text("envTypeName", &Environment::envTypeName)
                                 .boolean("environmentEnabled", &Environment::environmentEnabled)
                                 .text("hostname", &Environment::hostname)
                                 .int32("id", &Environment::id)
                                 .text("name", &Environment::name)
                                 .int32("optlock", &Environment::optlock)
                                 .text("owner", &Environment::owner)
                                 .text("serverDisplayName", &Environment::serverDisplayName)
                                 .text("snapshotsPath", &Environment::snapshotsPath)
                                 .boolean("validated", &Environment::validated)
                                 .presence(&Environment::present);
  return schema;
}

// A document that is one list of `element` entries, decoded as it arrives.
// Stray text before the list element is passed over.
template <class Item>
class SchemaFeed final : public ListFeed {
 public:
  // Entries are direct children of the root whose name matches element, ignoring any namespace
  // prefix (p:Server counts as Server). Other names, other capitalisations and deeper elements
  // with the same name are skipped.
  SchemaFeed(const char* element, const xml::Schema<Item>& schema, Each<Item> each)
      : schema_(xml::Schema<Root>().recordEach(element, schema, std::move(each))),
        decoding_(schema_, root_, xml::TextBeforeRoot::kPassedOver) {}

  // Pieces must arrive in document order. A split can fall anywhere, because decoding_ keeps the
  // state between calls.
  void feed(std::string_view piece) override { decoding_.feed(piece); }
  // Reports the first failure, or one for input that ended early: empty input or text with no root
  // gives "EOF".
  base::Status finish() override { return decoding_.finish(); }

 private:
  struct Root {};  // the list element itself holds nothing else
  xml::Schema<Root> schema_;
  Root root_;
  // This member must stay after schema_ and root_. Members are initialised in declaration order,
  // and decoding_ is built from references to those two.
  xml::Decoding<Root> decoding_;
};

}  // namespace

// member must be the address of a member of this same record; the answer comes from the record's
// Presence, through its schema.
bool carried(const EnvironmentProperties& record, const void* member) {
  return propertiesSchema().carried(record, member);
}
bool carried(const PluginDataSet& record, const void* member) { return pluginDataSetSchema().carried(record, member); }
bool carried(const Server& record, const void* member) { return serverSchema().carried(record, member); }
bool carried(const Owner& record, const void* member) { return ownerSchema().carried(record, member); }
bool carried(const Project& record, const void* member) { return projectSchema().carried(record, member); }
bool carried(const JobPlan& record, const void* member) { return jobPlanSchema().carried(record, member); }
bool carried(const EnvType& record, const void* member) { return envTypeSchema().carried(record, member); }
bool carried(const Environment& record, const void* member) { return environmentSchema().carried(record, member); }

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
  // Unlike the other feeds, this element name is lowercase, so <Environment> entries are skipped.
  return std::make_unique<SchemaFeed<Environment>>("environment", environmentSchema(), std::move(each));
}

}  // namespace session
