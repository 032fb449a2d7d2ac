/*
 * Fills caller-owned variables from a parsed JSON object. readObject walks the members in document
 * order, picks a field for each through matchName and calls that field's read function.
 * stringField and boolField wrap readString and readBool around a reference captured when the
 * field is made. Errors start in wrongType and gain one member prefix per object level.
 */
#include "json/fields.h"

#include <vector>

#include "base/ascii.h"

namespace json {

namespace {

base::Error wrongType(const char* want, const Value& got) {
  return base::Error{std::string("expected ") + want + ", found " + typeName(got.type)};
}

}  // namespace

// The exact pass runs over all names before any folding, so with names {"URL", "url"} the member
// "url" gets 1, not 0.
std::optional<std::size_t> matchName(std::string_view member, std::span<const std::string_view> names) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == member) return i;
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (base::equalsIgnoringCase(names[i], member)) return i;
  }
  return std::nullopt;
}

base::Status readObject(const Value& value, std::span<const Field> fields) {
  if (value.type == Value::Type::Null) return std::nullopt;
  if (value.type != Value::Type::Object) return wrongType("object", value);
  std::vector<std::string_view> names;
  for (const Field& f : fields) names.push_back(f.name);
  for (const Member& m : value.members) {
    auto index = matchName(m.name, names);
    if (!index) continue;
    // The first failing member ends the walk; fields filled by earlier members keep their new
    // values.
    if (auto err = fields[*index].read(m.value)) {
      return base::Error{"member \"" + m.name + "\": " + err->message};
    }
  }
  return std::nullopt;
}

base::Status readString(const Value& value, std::string& out) {
  if (value.type == Value::Type::Null) return std::nullopt;
  if (value.type != Value::Type::String) return wrongType("string", value);
  out = value.text;
  return std::nullopt;
}

base::Status readBool(const Value& value, bool& out) {
  if (value.type == Value::Type::Null) return std::nullopt;
  if (value.type != Value::Type::Boolean) return wrongType("boolean", value);
  out = value.boolean;
  return std::nullopt;
}

Field stringField(std::string_view name, std::string& out) {
  // The lambda keeps a reference to out, so out must outlive every call of read.
  return {name, [&out](const Value& v) { return readString(v, out); }};
}

Field boolField(std::string_view name, bool& out) {
  return {name, [&out](const Value& v) { return readBool(v, out); }};
}

}  // namespace json
