// A JSON value as plain data. Objects keep their members in document order,
// duplicates included, so that readers decide which one counts.
#pragma once

#include <string>
#include <vector>

namespace json {

struct Member;

struct Value {
  enum class Type { Null, Boolean, Number, String, Array, Object };
  Type type = Type::Null;
  bool boolean = false;
  std::string text;             // a string's contents or a number's literal
  std::vector<Value> items;     // array elements
  std::vector<Member> members;  // object members, in document order
};

struct Member {
  std::string name;
  Value value;
};

Value makeNull();
Value makeBool(bool b);
Value makeNumber(std::string literal);  // written as given, e.g. "42" or "-1.5e3"
Value makeString(std::string s);
Value makeArray(std::vector<Value> items);
Value makeObject(std::vector<Member> members);

// "null", "boolean", "number", "string", "array" or "object".
const char* typeName(Value::Type type);

}  // namespace json
