#include "json/reader.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace json {

namespace {

using nlohmann::json;

// Builds the value tree from the parser's events. The tree is built
// without recursion; `open` holds the containers not yet closed, each the
// last element of its parent, so adding to the innermost never moves them.
class Builder {
 public:
  bool null() { return add(makeNull()); }
  bool boolean(bool b) { return add(makeBool(b)); }
  bool number_integer(json::number_integer_t n) { return add(makeNumber(std::to_string(n))); }
  bool number_unsigned(json::number_unsigned_t n) { return add(makeNumber(std::to_string(n))); }
  bool number_float(json::number_float_t, const std::string& literal) { return add(makeNumber(literal)); }
  bool string(std::string& s) { return add(makeString(std::move(s))); }
  bool binary(json::binary_t&) { return fail("binary values are not JSON"); }
  bool key(std::string& name) {
    key_ = std::move(name);
    return true;
  }
  bool start_object(std::size_t) { return openContainer(makeObject({})); }
  bool end_object() { return closeContainer(); }
  bool start_array(std::size_t) { return openContainer(makeArray({})); }
  bool end_array() { return closeContainer(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    // Drop the library's "[json.exception.parse_error.101] " tag.
    std::string what = e.what();
    std::size_t tag = what.find("] ");
    return fail(what.substr(tag == std::string::npos ? 0 : tag + 2));
  }

  Value& root() { return root_; }
  const std::string& error() const { return error_; }

 private:
  bool fail(std::string message) {
    error_ = std::move(message);
    return false;
  }

  Value* place(Value v) {
    if (open_.empty()) {
      root_ = std::move(v);
      return &root_;
    }
    Value& parent = *open_.back();
    if (parent.type == Value::Type::Array) {
      parent.items.push_back(std::move(v));
      return &parent.items.back();
    }
    parent.members.push_back(Member{std::move(key_), std::move(v)});
    return &parent.members.back().value;
  }

  bool add(Value v) {
    place(std::move(v));
    return true;
  }

  bool openContainer(Value v) {
    if (open_.size() >= kMaxDepth) {
      return fail("JSON nested deeper than " + std::to_string(kMaxDepth) + " levels");
    }
    open_.push_back(place(std::move(v)));
    return true;
  }

  bool closeContainer() {
    open_.pop_back();
    return true;
  }

  Value root_;
  std::vector<Value*> open_;
  std::string key_;
  std::string error_;
};

}  // namespace

base::Result<Value> parse(std::string_view text) {
  // The library would stop at a NUL and accept what came before it, and it
  // skips a byte order mark, which is not white space.
  if (std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
    return base::Error{"invalid JSON: NUL byte at offset " + std::to_string(nul)};
  }
  if (text.substr(0, 3) == "\xEF\xBB\xBF") {
    return base::Error{"invalid JSON: byte order mark before the value"};
  }
  Builder builder;
  bool ok = false;
  try {
    ok = json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json,
                         /*strict=*/true);
  } catch (const std::exception& e) {
    return base::Error{std::string("invalid JSON: ") + e.what()};
  }
  if (!ok) {
    return base::Error{"invalid JSON: " + (builder.error().empty() ? "parse failed" : builder.error())};
  }
  return std::move(builder.root());
}

}  // namespace json
