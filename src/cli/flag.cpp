/*
 * Binds one named option to a boolean or string variable and keeps its text default, its usage
 * text and whether the command line set it. A flag writes through a pointer either to the caller's
 * variable or, when that is null, to a member of its own. set() parses the text and marks the flag
 * changed; reset() restores the default. FlagSet owns its flags through unique_ptr in declaration
 * order, so the Flag pointers it hands out stay valid as more flags are added.
 */
#include "cli/flag.h"

#include <algorithm>

#include "base/number.h"
#include "cli/quote.h"

namespace cli {
namespace {

// Gives the inner part of the message, e.g. `parsing "maybe": invalid syntax`, which set() wraps
// with the flag's name.
base::Result<bool> parseBool(std::string_view text) {
  if (const std::optional<bool> value = base::parseBoolWord(text)) return *value;
  return base::Error{"parsing " + quote(text) + ": invalid syntax"};
}

}  // namespace

Flag::Flag(FlagType type, void* variable, std::string name, std::string shorthand, std::string defaultValue,
           std::string usage)
    : type_(type),
      name_(std::move(name)),
      shorthand_(std::move(shorthand)),
      defaultValue_(std::move(defaultValue)),
      usage_(std::move(usage)) {
  if (type_ == FlagType::kBool) {
    // With a null variable the pointer targets this object's own member. That is why the header
    // deletes copying: a copy would go on writing into the original.
    boolVariable_ = variable ? static_cast<bool*>(variable) : &ownBool_;
  } else {
    stringVariable_ = variable ? static_cast<std::string*>(variable) : &ownString_;
  }
  // Calling reset() here makes the bound variable take the default at construction, before any
  // parsing.
  reset();
}

// A string flag has no boolean pointer, so this gives false for it instead of dereferencing null.
bool Flag::boolValue() const { return boolVariable_ && *boolVariable_; }

base::Status Flag::set(std::string_view text) {
  if (type_ == FlagType::kBool) {
    base::Result<bool> value = parseBool(text);
    if (!value) {
      return base::Error{"invalid argument " + quote(text) + " for " + quote(displayName()) +
                         " flag: " + value.error().message};
    }
    *boolVariable_ = value.value();
  } else {
    *stringVariable_ = std::string(text);
  }
  // Reached only on success: a bad boolean text returns early, leaving the value and changed() as
  // they were.
  changed_ = true;
  return std::nullopt;
}

const std::string& Flag::stringValue() const {
  // A boolean flag has no string pointer; this static empty string lets the method still return a
  // reference.
  static const std::string kNone;
  return stringVariable_ ? *stringVariable_ : kNone;
}

void Flag::reset() {
  if (type_ == FlagType::kBool) {
    *boolVariable_ = defaultValue_ == "true";
  } else {
    *stringVariable_ = defaultValue_;
  }
  changed_ = false;
}

// E.g. "-d, --debug" for debug, "--quiet" for a flag without a shorthand.
std::string Flag::displayName() const { return shorthand_.empty() ? "--" + name_ : "-" + shorthand_ + ", --" + name_; }

void FlagSet::addBool(bool* variable, std::string name, std::string shorthand, bool defaultValue, std::string usage) {
  flags_.push_back(std::make_unique<Flag>(FlagType::kBool, variable, std::move(name), std::move(shorthand),
                                          defaultValue ? "true" : "false", std::move(usage)));
}

void FlagSet::addString(std::string* variable, std::string name, std::string shorthand, std::string defaultValue,
                        std::string usage) {
  flags_.push_back(std::make_unique<Flag>(FlagType::kString, variable, std::move(name), std::move(shorthand),
                                          std::move(defaultValue), std::move(usage)));
}

// Linear scan by long name only; if two flags share a name, the first declared wins.
Flag* FlagSet::lookup(std::string_view name) const {
  for (const auto& flag : flags_) {
    if (flag->name() == name) return flag.get();
  }
  return nullptr;
}

void FlagSet::remove(std::string_view name) {
  // Erases every flag with that name and destroys it, so Flag pointers obtained earlier for it
  // must not be used afterwards.
  std::erase_if(flags_, [&](const auto& flag) { return flag->name() == name; });
}

void FlagSet::reset() {
  for (const auto& flag : flags_) flag->reset();
}

// Raw pointers in declaration order, owned by the set and valid only while it holds the flag.
std::vector<Flag*> FlagSet::flags() const {
  std::vector<Flag*> out;
  for (const auto& flag : flags_) out.push_back(flag.get());
  return out;
}

}  // namespace cli
