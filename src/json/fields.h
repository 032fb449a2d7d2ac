// Filling fields from the members of a JSON object: a member selects the
// field of the same name, else the field whose name matches ignoring ASCII
// letter case (other letters are compared as they are); members that select
// no field are ignored; a member that comes twice takes its last value; null
// leaves a field unchanged; a value of the wrong type is an error.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/result.h"
#include "json/value.h"

namespace json {

// The index of the name that `member` selects: an exact match first, else
// the first name equal to it under ASCII case folding.
std::optional<std::size_t> matchName(std::string_view member, std::span<const std::string_view> names);

// A field: its name and how a member's value is read into it.
struct Field {
  std::string_view name;
  std::function<base::Status(const Value&)> read;
};

// Reads the members of an object into the fields, in document order. null
// changes nothing; any other value that is not an object is an error. Errors
// of a field name the member: `member "token": expected string, found number`.
base::Status readObject(const Value& value, std::span<const Field> fields);

// null: unchanged; a string: assigned; anything else: an error.
base::Status readString(const Value& value, std::string& out);

// null: unchanged; true or false: assigned; anything else: an error.
base::Status readBool(const Value& value, bool& out);

// Fields that read a string or a boolean into out.
Field stringField(std::string_view name, std::string& out);
Field boolField(std::string_view name, bool& out);

}  // namespace json
