/*
 * Builds the XML answers of the listing operations from a Fixture, using XmlWriter. startDocument
 * writes the XML declaration and opens the root element. One helper per record type then writes
 * that record's element and its children in a fixed order, and finish gives the text. The writer
 * is passed by reference, so nested records such as plugin data and owners go inside the element
 * that is currently open. Each helper closes every element it opens, which keeps the nesting
 * balanced.
 */
#include "documents.h"

#include "xml_writer.h"

namespace sandbox {
namespace {

constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// Booleans are written as the words "true" and "false".
std::string boolText(bool b) { return b ? "true" : "false"; }

// The root element is left open here so that the records can be written inside it.
XmlWriter startDocument(std::string_view root) {
  XmlWriter w;
  w.raw(kDeclaration);
  w.open(root);
  return w;
}

void writePluginDataSet(XmlWriter& w, const PluginDataSet& p) {
  w.open("pluginDataSet");
  w.leaf("id", std::to_string(p.id));
  w.leaf("pluginData", p.pluginData);
  w.close();
}

void writeServer(XmlWriter& w, const Server& s) {
  w.open("Server");
  w.leaf("buildStore", s.buildStore);
  w.leaf("displayname", s.displayname);
  // Each property gets its own repeated "environmentProperties" element instead of a wrapping
  // list, and each host name likewise gets its own "hostnames" leaf.
  for (const auto& p : s.environmentProperties) {
    w.open("environmentProperties");
    w.leaf("id", std::to_string(p.id));
    w.leaf("key", p.key);
    w.leaf("value", p.value);
    w.close();
  }
  w.leaf("hostname", s.hostname);
  for (const auto& h : s.hostnames) w.leaf("hostnames", h);
  w.leaf("optlock", std::to_string(s.optlock));
  // Plugin data is optional; when it is absent, no element is written at all.
  if (s.pluginDataSet) writePluginDataSet(w, *s.pluginDataSet);
  w.leaf("product", s.product);
  w.leaf("serverEnabled", boolText(s.serverEnabled));
  w.leaf("version", s.version);
  w.close();
}

void writeProject(XmlWriter& w, const Project& p) {
  w.open("Project");
  w.leaf("createDate", p.createDate);
  w.leaf("description", p.description);
  w.leaf("enabled", boolText(p.enabled));
  w.leaf("logDirectory", p.logDirectory);
  w.leaf("name", p.name);
  w.leaf("optlock", std::to_string(p.optlock));
  w.leaf("orchestrationFileName", p.orchestrationFileName);
  if (p.owner) {
    const Owner& o = *p.owner;
    w.open("owner");
    w.leaf("description", o.description);
    w.leaf("email", o.email);
    w.leaf("enabled", boolText(o.enabled));
    w.leaf("firstname", o.firstname);
    w.leaf("lastname", o.lastname);
    w.leaf("optlock", std::to_string(o.optlock));
    // sourceType is a boolean here and is written as "true" or "false" like the other flags.
    w.leaf("sourceType", boolText(o.sourceType));
    w.leaf("username", o.username);
    w.close();
  }
  if (p.pluginDataSet) writePluginDataSet(w, *p.pluginDataSet);
  w.close();
}

void writeJobPlan(XmlWriter& w, const JobPlan& j) {
  w.open("JobPlan");
  w.leaf("description", j.description);
  w.leaf("id", std::to_string(j.id));
  w.leaf("name", j.name);
  w.leaf("planData", j.planData);
  w.leaf("securityName", j.securityName);
  w.close();
}

void writeInstallation(XmlWriter& w, const Installation& i) {
  // An installation is written under the element name "environment", inside the "Environments"
  // root.
  w.open("environment");
  if (i.envType) {
    // The envType element carries live and name as attributes, not as child elements.
    w.open("envType", {{"live", i.envType->live}, {"name", i.envType->name}});
    w.leaf("configurationApprovalGroup", i.envType->configurationApprovalGroup);
    w.close();
  }
  w.leaf("envTypeName", i.envTypeName);
  w.leaf("environmentEnabled", boolText(i.environmentEnabled));
  w.leaf("hostname", i.hostname);
  w.leaf("id", std::to_string(i.id));
  w.leaf("name", i.name);
  w.leaf("optlock", std::to_string(i.optlock));
  w.leaf("owner", i.owner);
  w.leaf("serverDisplayName", i.serverDisplayName);
  w.leaf("snapshotsPath", i.snapshotsPath);
  w.leaf("validated", boolText(i.validated));
  w.close();
}

}  // namespace

std::string serversDocument(const Fixture& fixture) {
  XmlWriter w = startDocument("Servers");
  for (const auto& s : fixture.servers) writeServer(w, s);
  return w.finish();
}

std::string projectsDocument(const Fixture& fixture) {
  XmlWriter w = startDocument("Projects");
  for (const auto& p : fixture.projects) writeProject(w, p);
  return w.finish();
}

std::string jobPlansDocument(const Fixture& fixture) {
  XmlWriter w = startDocument("JobPlans");
  for (const auto& j : fixture.jobPlans) writeJobPlan(w, j);
  return w.finish();
}

// A null server gives a document with only the root element and no installations.
std::string environmentsDocument(const Server* server) {
  XmlWriter w = startDocument("Environments");
  if (server) {
    for (const auto& i : server->installations) writeInstallation(w, i);
  }
  return w.finish();
}

// The document always holds one group with a fixed name and description, whose only member is the
// given user.
std::string groupsDocument(const std::string& username) {
  XmlWriter w = startDocument("Groups");
  w.open("Group");
  w.leaf("description", "Members may deploy projects and run job plans");
  w.leaf("name", "Deployers");
  w.leaf("users", username);
  w.close();
  return w.finish();
}

}  // namespace sandbox
