/*
 * Constructors for Value that set the type and its one payload field, leaving the others at their
 * defaults, plus the type names used in error messages.
 */
#include "json/value.h"

#include <utility>

namespace json {

Value makeNull() { return Value{}; }

Value makeBool(bool b) {
  Value v;
  v.type = Value::Type::Boolean;
  v.boolean = b;
  return v;
}

Value makeNumber(std::string literal) {
  Value v;
  v.type = Value::Type::Number;
  // The literal is stored unchecked; the writer prints it back verbatim.
  v.text = std::move(literal);
  return v;
}

Value makeString(std::string s) {
  Value v;
  v.type = Value::Type::String;
  v.text = std::move(s);
  return v;
}

Value makeArray(std::vector<Value> items) {
  Value v;
  v.type = Value::Type::Array;
  v.items = std::move(items);
  return v;
}

Value makeObject(std::vector<Member> members) {
  Value v;
  v.type = Value::Type::Object;
  v.members = std::move(members);
  return v;
}

const char* typeName(Value::Type type) {
  switch (type) {
    case Value::Type::Null: return "null";
    case Value::Type::Boolean: return "boolean";
    case Value::Type::Number: return "number";
    case Value::Type::String: return "string";
    case Value::Type::Array: return "array";
    case Value::Type::Object: return "object";
  }
  // Reached only for a Type outside the six enumerators.
  return "unknown";
}

}  // namespace json
