// Flags: named options of a command, boolean or string, each bound to a
// variable, and the set a command declares them in.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace cli {

enum class FlagType { kBool, kString };

class Flag {
 public:
  // A null variable makes the flag keep its value itself.
  Flag(FlagType type, void* variable, std::string name, std::string shorthand, std::string defaultValue,
       std::string usage);
  Flag(const Flag&) = delete;
  Flag& operator=(const Flag&) = delete;

  FlagType type() const { return type_; }
  const std::string& name() const { return name_; }
  const std::string& shorthand() const { return shorthand_; }
  // The default in text form ("false", "true", or the string itself).
  const std::string& defaultValue() const { return defaultValue_; }
  const std::string& usage() const { return usage_; }
  // True once a value was given on the command line since the last reset().
  bool changed() const { return changed_; }

  bool boolValue() const;
  // The value of a string flag.
  const std::string& stringValue() const;

  // Sets the value from its text; a boolean accepts 1, t, T, TRUE, true, True
  // and 0, f, F, FALSE, false, False.
  base::Status set(std::string_view text);
  // Back to the default, not changed.
  void reset();

  // "-d, --debug" with a shorthand, "--name" without: the flag as error
  // messages name it.
  std::string displayName() const;

  // The values a completion offers for the flag; none by default.
  const std::vector<std::string>& valueChoices() const { return valueChoices_; }
  void setValueChoices(std::vector<std::string> choices) { valueChoices_ = std::move(choices); }

 private:
  FlagType type_;
  bool ownBool_ = false;
  std::string ownString_;
  bool* boolVariable_ = nullptr;
  std::string* stringVariable_ = nullptr;
  std::string name_;
  std::string shorthand_;
  std::string defaultValue_;
  std::string usage_;
  std::vector<std::string> valueChoices_;
  bool changed_ = false;
};

// The flags a command declares, in the order declared.
class FlagSet {
 public:
  // shorthand: "" or one letter. The variable takes the default at once.
  void addBool(bool* variable, std::string name, std::string shorthand, bool defaultValue, std::string usage);
  void addString(std::string* variable, std::string name, std::string shorthand, std::string defaultValue,
                 std::string usage);

  Flag* lookup(std::string_view name) const;
  void remove(std::string_view name);
  // Every flag back to its default.
  void reset();

  std::vector<Flag*> flags() const;

 private:
  std::vector<std::unique_ptr<Flag>> flags_;
};

}  // namespace cli
