/*
 * Turns listed inventory records into the two forms presenters show. cellsOf fills a reused Cells
 * row through setCells. appendJson writes one object per record with ObjectWriter, whose braces
 * follow its lifetime and whose member calls add the commas. A member the document left out
 * becomes null, as session::carried reports it. It also gives the names of the session's state and
 * source for machine-readable output.
 */
#include "commands/records.h"

#include <charconv>

#include "json/writer.h"

namespace commands {

// resize trims or extends the row to exactly texts.size() and keeps the strings already there, so
// assign reuses their buffers. A row of 5 cells refilled with 2 texts ends with 2.
void setCells(Cells& cells, std::initializer_list<std::string_view> texts) {
  cells.resize(texts.size());
  std::size_t column = 0;
  for (const std::string_view text : texts) cells[column++].assign(text);
}

namespace {

std::string_view boolText(bool value) { return value ? "true" : "false"; }

// Writes one record as an object, member by member: `member(name)` writes
// the name and leaves the value to the caller; text(), number() and boolean()
// take the record's own member and write null for one the document left out.
template <class Record>
class ObjectWriter {
 public:
  // The opening brace is written on construction and the closing one on destruction, so an object
  // ends when its writer leaves scope. A nested writer must end before its parent writes its next
  // member or closes.
  ObjectWriter(std::string& out, const Record& record) : out_(out), record_(record) { out_ += '{'; }
  ~ObjectWriter() { out_ += '}'; }
  ObjectWriter(const ObjectWriter&) = delete;
  ObjectWriter& operator=(const ObjectWriter&) = delete;

  // Puts a comma before every member but the first. It returns the output so a caller can write
  // the value itself, as the arrays in appendJson do.
  std::string& member(std::string_view name) {
    if (!first_) out_ += ',';
    first_ = false;
    out_ += '"';
    out_.append(name);  // the names are plain ASCII letters
    out_ += "\":";
    return out_;
  }
  void text(std::string_view name, const std::string& value) {
    if (carried(name, value)) json::appendQuoted(out_, value);
  }
  template <class Int>
  void number(std::string_view name, const Int& value) {
    if (!carried(name, value)) return;
    // 24 characters hold any 64-bit integer, whose longest form is 20 characters including the
    // sign.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out_.append(digits, end);
  }
  void boolean(std::string_view name, const bool& value) {
    if (carried(name, value)) out_.append(boolText(value));
  }
  // A nested record the document may leave out: null, or its object with the
  // members `write` gives it.
  template <class Nested, class Write>
  void record(std::string_view name, const std::optional<Nested>& value, Write write) {
    member(name);
    if (!value) {
      out_ += "null";
      return;
    }
    // The nested writer closes its braces as record returns, before the parent writes anything
    // more.
    ObjectWriter<Nested> nested(out_, *value);
    write(nested, *value);
  }

 private:
  // Writes the member's name, and null if the document left it out.
  template <class Value>
  bool carried(std::string_view name, const Value& value) {
    // session::carried receives the address of `value`. That is why text(), number() and boolean()
    // take references: a copy in place of the record's own member would hand it an address outside
    // record_.
    member(name);
    if (session::carried(record_, &value)) return true;
    out_ += "null";
    return false;
  }

  std::string& out_;
  const Record& record_;
  bool first_ = true;
};

void writePluginDataSet(ObjectWriter<session::PluginDataSet>& object, const session::PluginDataSet& set) {
  object.number("id", set.id);
  object.text("pluginData", set.pluginData);
}

}  // namespace

void cellsOf(const session::Server& server, Cells& cells, std::string_view joiner) {
  // Four cells: display name, host names, product with version, enabled. Host names {"a", "b"}
  // with joiner ", " give "a, b"; an empty list leaves the cell empty. Product "P" and version "2"
  // give "P 2".
  setCells(cells, {server.displayname, {}, server.product, boolText(server.serverEnabled)});
  for (std::size_t i = 0; i < server.hostnames.size(); ++i) {
    if (i > 0) cells[1].append(joiner);
    cells[1] += server.hostnames[i];
  }
  // Product and version share one cell.
  cells[2] += ' ';
  cells[2] += server.version;
}

void cellsOf(const session::Project& project, Cells& cells, std::string_view) {
  setCells(cells, {project.name, project.description});
}

void cellsOf(const session::JobPlan& plan, Cells& cells, std::string_view) {
  setCells(cells, {std::to_string(plan.id), plan.name, plan.securityName});
}

// An installation without an environment type shows both of its cells empty.
void cellsOf(const session::Environment& environment, Cells& cells, std::string_view) {
  const session::EnvType none;
  const session::EnvType& type = environment.envType ? *environment.envType : none;
  setCells(cells, {environment.name, environment.envTypeName, type.live, type.configurationApprovalGroup,
                   boolText(environment.environmentEnabled)});
}

void appendJson(std::string& out, const session::Server& server) {
  ObjectWriter object(out, server);
  object.text("buildStore", server.buildStore);
  object.text("displayname", server.displayname);
  // The list is written straight into the output. Each entry's writer is destroyed at the end of
  // its iteration, which closes that object before the next comma or the closing bracket.
  std::string& properties = object.member("environmentProperties");
  properties += '[';
  for (std::size_t i = 0; i < server.environmentProperties.size(); ++i) {
    if (i > 0) properties += ',';
    const session::EnvironmentProperties& property = server.environmentProperties[i];
    ObjectWriter entry(properties, property);
    entry.number("id", property.id);
    entry.text("key", property.key);
    entry.text("value", property.value);
  }
  properties += ']';
  object.text("hostname", server.hostname);
  // Both lists are written without carried, so a list with no entries comes out as [], never null.
  std::string& hostnames = object.member("hostnames");
  hostnames += '[';
  for (std::size_t i = 0; i < server.hostnames.size(); ++i) {
    if (i > 0) hostnames += ',';
    json::appendQuoted(hostnames, server.hostnames[i]);
  }
  hostnames += ']';
  object.number("optlock", server.optlock);
  object.record("pluginDataSet", server.pluginDataSet, writePluginDataSet);
  object.text("product", server.product);
  object.boolean("serverEnabled", server.serverEnabled);
  object.text("version", server.version);
}

void appendJson(std::string& out, const session::Project& project) {
  ObjectWriter object(out, project);
  object.text("createDate", project.createDate);
  object.text("description", project.description);
  object.boolean("enabled", project.enabled);
  object.text("logDirectory", project.logDirectory);
  object.text("name", project.name);
  object.number("optlock", project.optlock);
  object.text("orchestrationFileName", project.orchestrationFileName);
  object.record("owner", project.owner, [](auto& o, const auto& owner) {
    o.text("description", owner.description);
    o.text("email", owner.email);
    o.boolean("enabled", owner.enabled);
    o.text("firstname", owner.firstname);
    o.text("lastname", owner.lastname);
    o.number("optlock", owner.optlock);
    o.boolean("sourceType", owner.sourceType);
    o.text("username", owner.username);
  });
  object.record("pluginDataSet", project.pluginDataSet, writePluginDataSet);
}

void appendJson(std::string& out, const session::JobPlan& plan) {
  ObjectWriter object(out, plan);
  object.text("description", plan.description);
  object.number("id", plan.id);
  object.text("name", plan.name);
  object.text("planData", plan.planData);
  object.text("securityName", plan.securityName);
}

void appendJson(std::string& out, const session::Environment& environment) {
  ObjectWriter object(out, environment);
  object.record("envType", environment.envType, [](auto& t, const auto& type) {
    t.text("live", type.live);
    t.text("name", type.name);
    t.text("configurationApprovalGroup", type.configurationApprovalGroup);
  });
  object.text("envTypeName", environment.envTypeName);
  object.boolean("environmentEnabled", environment.environmentEnabled);
  object.text("hostname", environment.hostname);
  object.number("id", environment.id);
  object.text("name", environment.name);
  object.number("optlock", environment.optlock);
  object.text("owner", environment.owner);
  object.text("serverDisplayName", environment.serverDisplayName);
  object.text("snapshotsPath", environment.snapshotsPath);
  object.boolean("validated", environment.validated);
}

std::string_view sessionStateName(SessionState::State state) {
  // kInvalid and kIncomplete both read "invalid". kAccepted leaves the switch and takes the final
  // return.
  switch (state) {
    case SessionState::State::kNone: return "none";
    case SessionState::State::kInvalid:
    case SessionState::State::kIncomplete: return "invalid";
    case SessionState::State::kUnreachable: return "unreachable";
    case SessionState::State::kRefused: return "refused";
    case SessionState::State::kAccepted: break;
  }
  return "accepted";
}

std::string_view sessionSourceName(const SessionState& state) {
  return state.fromEnvironment ? "environment" : "loginFile";
}

}  // namespace commands
