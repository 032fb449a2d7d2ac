/*
 * Assembles the flag lists a command resolves names against, and looks flags up in them. Every
 * lookup returns the first match, so the order in which the lists are built decides which of two
 * flags with the same name wins.
 */
#include "cli/command_flags.h"

#include <algorithm>

namespace cli {
namespace {

// Appends the flags of `set` whose names `list` does not hold yet.
void merge(FlagList& list, const FlagSet& set) {
  // A name already present is skipped, so the first set merged wins. A local flag therefore hides
  // the command's own persistent flag of the same name.
  for (Flag* flag : set.flags()) {
    if (!findFlag(list, flag->name())) list.push_back(flag);
  }
}

}  // namespace

FlagList localFlags(const Command& command) {
  FlagList list;
  merge(list, command.flags());
  merge(list, command.persistentFlags());
  return list;
}

FlagList inheritedFlags(const Command& command) {
  FlagList local = localFlags(command);
  FlagList list;
  // The walk goes from the parent upward and skips names already taken. As a result, the nearest
  // ancestor's persistent flag wins over one further up.
  for (const Command* up = command.parent(); up; up = up->parent()) {
    for (Flag* flag : up->persistentFlags().flags()) {
      if (!findFlag(local, flag->name()) && !findFlag(list, flag->name())) list.push_back(flag);
    }
  }
  return list;
}

FlagList knownFlags(const Command& command) {
  FlagList list = localFlags(command);
  FlagList inherited = inheritedFlags(command);
  list.insert(list.end(), inherited.begin(), inherited.end());
  return list;
}

Flag* findFlag(const FlagList& flags, std::string_view name) {
  for (Flag* flag : flags) {
    if (flag->name() == name) return flag;
  }
  return nullptr;
}

Flag* findShorthand(const FlagList& flags, char letter) {
  for (Flag* flag : flags) {
    // Only a shorthand of exactly one character matches; flags with an empty shorthand are
    // skipped.
    if (flag->shorthand().size() == 1 && flag->shorthand()[0] == letter) return flag;
  }
  return nullptr;
}

std::optional<Flag*> flagNamedBy(const FlagList& flags, const std::string& word) {
  // "--name=value" and "-x=1" both give nothing here. "-vx" also falls through as nothing, and
  // "--" looks up the empty name.
  if (word.find('=') != std::string::npos) return std::nullopt;
  if (word.starts_with("--")) return findFlag(flags, std::string_view(word).substr(2));
  if (word.size() == 2 && word[0] == '-') return findShorthand(flags, word[1]);
  return std::nullopt;
}

bool helpRequested(const Command& command) {
  const Flag* help = findFlag(knownFlags(command), "help");
  return help && help->type() == FlagType::kBool && help->boolValue();
}

FlagList sortedByName(FlagList flags) {
  // The sort is stable, so flags with equal names keep their earlier order. Names are compared in
  // std::string byte order.
  std::stable_sort(flags.begin(), flags.end(), [](const Flag* a, const Flag* b) { return a->name() < b->name(); });
  return flags;
}

}  // namespace cli
