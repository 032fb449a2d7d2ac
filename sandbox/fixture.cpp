// Fixture JSON: an object with the arrays "servers", "projects" and "jobPlans".
// Member names follow the element names of the served documents (hostname,
// displayname, serverEnabled, envTypeName, ...); a server also lists its
// "installations", a project its "packages" (oldest first) and "targets"
// (SERVER.INSTALLATION.CONFIGURATION). Required: a server's "hostname", an
// installation's and a project's "name", a job plan's "id" and "name".
// Everything else may be left out. Unknown members are errors, so that a
// misspelt name in a user's file shows at start-up instead of as a missing
// value later.
#include "fixture.h"

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "file_text.h"

namespace sandbox {
namespace {

using nlohmann::json;

// Reads the members of one JSON object into fields, keeping the first error
// and the names it has seen so that leftovers can be reported.
class ObjectReader {
 public:
  // The error slot is shared by reference with every nested reader made from this one, so the
  // first failure anywhere in the document is the one kept. A non-object value fails here, and
  // every later read on it returns nothing.
  ObjectReader(const json& value, std::string path, std::optional<base::Error>& error)
      : value_(value), path_(std::move(path)), error_(error) {
    if (!value_.is_object()) fail(path_, "expected an object");
  }

  // An absent optional member leaves `out` at its default. A required member that is absent fails
  // as missing, and one given as "" fails as empty.
  void text(const char* key, std::string& out, bool required = false) {
    const json* v = member(key, required);
    if (!v) return;
    if (!v->is_string()) return fail(at(key), "expected a string");
    out = v->get<std::string>();
    if (required && out.empty()) fail(at(key), "must not be empty");
  }

  void boolean(const char* key, bool& out) {
    const json* v = member(key);
    if (!v) return;
    if (!v->is_boolean()) return fail(at(key), "expected true or false");
    out = v->get<bool>();
  }

  // nlohmann stores a non-negative integer as unsigned, so 9223372036854775808 would wrap when
  // read as int64_t; it is refused as too large instead. A number with a fraction or exponent, or
  // one beyond the unsigned range, is not an integer here.
  void integer(const char* key, int64_t& out, bool required = false) {
    const json* v = member(key, required);
    if (!v) return;
    if (!v->is_number_integer()) return fail(at(key), "expected a whole number");
    if (v->is_number_unsigned() && v->get<uint64_t>() > uint64_t(INT64_MAX)) {
      return fail(at(key), "number too large");
    }
    out = v->get<int64_t>();
  }

  // Elements are appended to `out`. The first non-string element stops the read with its index in
  // the path, e.g. "projects[0].packages[2]", and the elements before it stay in `out`.
  void texts(const char* key, std::vector<std::string>& out) {
    const json* v = member(key);
    if (!v) return;
    if (!v->is_array()) return fail(at(key), "expected an array of strings");
    for (size_t i = 0; i < v->size(); ++i) {
      if (!(*v)[i].is_string()) return fail(at(key) + "[" + std::to_string(i) + "]", "expected a string");
      out.push_back((*v)[i].get<std::string>());
    }
  }

  // The nested reader fills a fresh T and reports that object's unknown members. The item is
  // stored even after a failure; parseFixture then returns the error and not the fixture.
  template <typename T>
  void object(const char* key, std::optional<T>& out, const std::function<void(ObjectReader&, T&)>& read) {
    const json* v = member(key);
    if (!v) return;
    T item;
    ObjectReader inner(*v, at(key), error_);
    read(inner, item);
    inner.finish();
    out = std::move(item);
  }

  // Each element gets its own reader with an indexed path such as "servers[1]", and that reader's
  // finish runs before the next element is read. A non-object element fails in its reader's
  // constructor.
  template <typename T>
  void objects(const char* key, std::vector<T>& out, const std::function<void(ObjectReader&, T&)>& read) {
    const json* v = member(key);
    if (!v) return;
    if (!v->is_array()) return fail(at(key), "expected an array");
    for (size_t i = 0; i < v->size(); ++i) {
      T item;
      ObjectReader inner((*v)[i], at(key) + "[" + std::to_string(i) + "]", error_);
      read(inner, item);
      inner.finish();
      out.push_back(std::move(item));
    }
  }

  // Only the first call records anything; later calls, including duplicate checks that run after a
  // parse error, are ignored.
  void fail(const std::string& where, const std::string& what) {
    if (!error_) error_ = base::Error{"fixture " + where + ": " + what};
  }

  // At the root the path is empty, so the result is "servers" and not ".servers".
  std::string at(const char* key) const { return path_.empty() ? key : path_ + "." + key; }

  // Reports the first member that no field asked for.
  void finish() {
    // This must run after every read, because only then is `seen_` complete. nlohmann's default
    // object keeps its keys sorted, so of two unknown members the alphabetically first is
    // reported.
    if (!value_.is_object()) return;
    for (const auto& [key, unused] : value_.items()) {
      if (!seen_.count(key)) return fail(at(key.c_str()), "unknown member");
    }
  }

 private:
  // The key is recorded before any check, so a member counts as known even when reading stopped
  // early. Once any error is set, this returns null, which ends further reads in every reader
  // sharing the slot.
  const json* member(const char* key, bool required = false) {
    seen_.insert(key);
    if (error_ || !value_.is_object()) return nullptr;
    auto it = value_.find(key);
    if (it == value_.end()) {
      if (required) fail(at(key), "required member missing");
      return nullptr;
    }
    return &*it;
  }

  // Held by reference: the JSON value must outlive the reader. Here every reader lives within
  // parseFixture, which owns the parsed document.
  const json& value_;
  std::string path_;
  std::optional<base::Error>& error_;
  std::set<std::string> seen_;
};

// Each read function lists every member its type accepts. A member not read by one of them is
// reported as unknown by finish, so adding a field means adding a line here.
void readPluginDataSet(ObjectReader& r, PluginDataSet& p) {
  r.integer("id", p.id);
  r.text("pluginData", p.pluginData);
}

void readEnvType(ObjectReader& r, EnvType& t) {
  r.text("name", t.name);
  r.text("live", t.live);
  r.text("configurationApprovalGroup", t.configurationApprovalGroup);
}

void readInstallation(ObjectReader& r, Installation& i) {
  r.text("name", i.name, true);
  r.integer("id", i.id);
  r.text("envTypeName", i.envTypeName);
  r.object<EnvType>("envType", i.envType, readEnvType);
  r.boolean("environmentEnabled", i.environmentEnabled);
  r.text("hostname", i.hostname);
  r.text("owner", i.owner);
  r.text("serverDisplayName", i.serverDisplayName);
  r.text("snapshotsPath", i.snapshotsPath);
  r.boolean("validated", i.validated);
  r.integer("optlock", i.optlock);
}

void readServer(ObjectReader& r, Server& s) {
  r.text("hostname", s.hostname, true);
  r.text("displayname", s.displayname);
  r.texts("hostnames", s.hostnames);
  r.text("product", s.product);
  r.text("version", s.version);
  r.boolean("serverEnabled", s.serverEnabled);
  r.text("buildStore", s.buildStore);
  r.integer("optlock", s.optlock);
  r.objects<EnvironmentProperty>("environmentProperties", s.environmentProperties,
                                 [](ObjectReader& pr, EnvironmentProperty& p) {
                                   pr.integer("id", p.id);
                                   pr.text("key", p.key);
                                   pr.text("value", p.value);
                                 });
  r.object<PluginDataSet>("pluginDataSet", s.pluginDataSet, readPluginDataSet);
  r.objects<Installation>("installations", s.installations, readInstallation);
}

void readOwner(ObjectReader& r, Owner& o) {
  r.text("username", o.username);
  r.text("firstname", o.firstname);
  r.text("lastname", o.lastname);
  r.text("email", o.email);
  r.text("description", o.description);
  r.boolean("enabled", o.enabled);
  r.boolean("sourceType", o.sourceType);
  r.integer("optlock", o.optlock);
}

void readProject(ObjectReader& r, Project& p) {
  r.text("name", p.name, true);
  r.text("description", p.description);
  r.boolean("enabled", p.enabled);
  r.text("createDate", p.createDate);
  r.text("logDirectory", p.logDirectory);
  r.text("orchestrationFileName", p.orchestrationFileName);
  r.integer("optlock", p.optlock);
  r.object<Owner>("owner", p.owner, readOwner);
  r.object<PluginDataSet>("pluginDataSet", p.pluginDataSet, readPluginDataSet);
  r.texts("packages", p.packages);
  r.texts("targets", p.targets);
  // Runs after the texts read, so every target in a parsed fixture splits into three parts.
  // "web01.app" and "a.b.c.d" are refused, together with their index.
  for (size_t i = 0; i < p.targets.size(); ++i) {
    if (!splitTarget(p.targets[i])) {
      r.fail(r.at("targets") + "[" + std::to_string(i) + "]",
             "'" + p.targets[i] + "' is not SERVER.INSTALLATION.CONFIGURATION");
    }
  }
}

void readJobPlan(ObjectReader& r, JobPlan& j) {
  r.integer("id", j.id, true);
  r.text("name", j.name, true);
  r.text("description", j.description);
  r.text("planData", j.planData);
  r.text("securityName", j.securityName);
}

// Names (or numbers) that requests look things up by must be unique in their list: of two
// entries with the same name, the second could never be reached. Reports the first repeat.
template <typename T, typename Key>
void refuseDuplicates(const std::vector<T>& items, const std::string& list, const char* member, Key key,
                      ObjectReader& reader) {
  // The map key type follows the lambda's result: std::string for names, int64_t for job-plan ids.
  // front() sits in an unevaluated decltype, so an empty list is fine.
  std::map<decltype(key(items.front())), size_t> first;
  for (size_t i = 0; i < items.size(); ++i) {
    // emplace keeps the earliest index. Hostnames web01, db01, web01 therefore give
    // "servers[2].hostname: duplicate 'web01', also in servers[0]".
    const auto [it, added] = first.emplace(key(items[i]), i);
    if (added) continue;
    std::ostringstream name;
    name << key(items[i]);
    reader.fail(list + "[" + std::to_string(i) + "]." + member,
                "duplicate '" + name.str() + "', also in " + list + "[" + std::to_string(it->second) + "]");
    return;
  }
}

// The lists are checked in this order, and only the first duplicate across all of them is kept.
// Installation names need only be unique within one server, so two servers may each have an "app".
void refuseDuplicateNames(const Fixture& fixture, ObjectReader& root) {
  refuseDuplicates(
      fixture.servers, "servers", "hostname", [](const Server& s) { return s.hostname; }, root);
  for (size_t i = 0; i < fixture.servers.size(); ++i) {
    refuseDuplicates(
        fixture.servers[i].installations, "servers[" + std::to_string(i) + "].installations", "name",
        [](const Installation& n) { return n.name; }, root);
  }
  refuseDuplicates(
      fixture.projects, "projects", "name", [](const Project& p) { return p.name; }, root);
  refuseDuplicates(
      fixture.jobPlans, "jobPlans", "id", [](const JobPlan& j) { return j.id; }, root);
}

}  // namespace

base::Result<Fixture> parseFixture(std::string_view text) {
  json document;
  try {
    // Any syntax error throws a json::exception, which becomes an error carrying the library's
    // message.
    document = json::parse(text);
  } catch (const json::exception& e) {
    return base::Error{std::string("fixture is not valid JSON: ") + e.what()};
  }
  Fixture fixture;
  std::optional<base::Error> error;
  ObjectReader root(document, "", error);
  root.objects<Server>("servers", fixture.servers, readServer);
  root.objects<Project>("projects", fixture.projects, readProject);
  root.objects<JobPlan>("jobPlans", fixture.jobPlans, readJobPlan);
  // Catches a misspelt top-level array such as "server" that would otherwise be silently empty.
  root.finish();
  // Runs on the filled fixture even after an error; fail then keeps the earlier error.
  refuseDuplicateNames(fixture, root);
  // A partly read fixture is never returned.
  if (error) return *error;
  return fixture;
}

base::Result<Fixture> loadFixtureFile(const std::string& path) {
  auto content = readFileText(path);
  if (!content) return base::Error{"cannot read fixture file '" + path + "': " + content.error().message};
  auto fixture = parseFixture(content.value());
  // A parse error gains the path in front, e.g. "my.json: fixture projects[0].name: required
  // member missing".
  if (!fixture) return base::Error{path + ": " + fixture.error().message};
  return fixture;
}

// The first pass matches only each server's own hostname across all servers. That hostname
// therefore wins over another server's alias or display name with the same text.
const Server* findServer(const Fixture& fixture, std::string_view name) {
  for (const auto& s : fixture.servers) {
    if (s.hostname == name) return &s;
  }
  // The second pass tries, server by server, the hostnames list and then the display name, and
  // returns the first match in fixture order.
  for (const auto& s : fixture.servers) {
    for (const auto& h : s.hostnames) {
      if (h == name) return &s;
    }
    if (s.displayname == name) return &s;
  }
  return nullptr;
}

// Names are unique after parsing, so the first match is the only one; findJobPlan relies on the
// same rule for ids.
const Project* findProject(const Fixture& fixture, std::string_view name) {
  for (const auto& p : fixture.projects) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

const JobPlan* findJobPlan(const Fixture& fixture, int64_t id) {
  for (const auto& j : fixture.jobPlans) {
    if (j.id == id) return &j;
  }
  return nullptr;
}

// Parts may be empty: "a..c" gives installation "".
std::optional<TargetParts> splitTarget(std::string_view target) {
  size_t first = target.find('.');
  if (first == std::string_view::npos) return std::nullopt;
  size_t second = target.find('.', first + 1);
  // Any third dot refuses the name. "a.b.c" splits into a, b and c; "a.b" and "a.b.c.d" give
  // nothing.
  if (second == std::string_view::npos || target.find('.', second + 1) != std::string_view::npos) {
    return std::nullopt;
  }
  return TargetParts{std::string(target.substr(0, first)), std::string(target.substr(first + 1, second - first - 1)),
                     std::string(target.substr(second + 1))};
}

}  // namespace sandbox
