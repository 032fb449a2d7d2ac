// A command record: usage line, texts, optional handler, flags and the child
// commands it dispatches to.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "base/result.h"
#include "cli/flag.h"

namespace cli {

using Args = std::vector<std::string>;
class Command;
// The output and error streams of the run a handler is called in.
struct Streams {
  std::FILE* out;
  std::FILE* err;
};
// A handler gets its command, the positional words and the run's streams and
// gives the exit status.
using Handler = std::function<int(Command&, const Args&, const Streams&)>;
// A check of the positional words; an error is a command-line error.
using ArgsCheck = std::function<base::Status(const Command&, const Args&)>;

// What a completion request offers for a command's positional words.
struct Completions {
  std::vector<std::string> candidates;  // "name" or "name\tdescription"
  int directive = 0;                    // see completion_request.h
};
using CompletionFunction = std::function<Completions(Command&, const Args&, const std::string& partial)>;

class Command {
 public:
  Command(std::string use, std::string summary, std::string description, Handler handler = {});
  Command(const Command&) = delete;
  Command& operator=(const Command&) = delete;

  void addCommand(Command& child);  // not owned; kept in the order added
  void removeCommand(Command& child);
  FlagSet& flags();  // local flags
  FlagSet& persistentFlags();
  const FlagSet& flags() const { return flags_; }
  const FlagSet& persistentFlags() const { return persistentFlags_; }

  // The first word of the usage line.
  std::string name() const;
  // The names from the root down to this command, joined by blanks.
  std::string commandPath() const;
  std::string usageText();  // the usage text, ending with one "\n"
  std::string helpText();
  // Writes usageText() to the error stream of the run in progress, stderr
  // outside a run.
  void printUsage();

  const std::string& use() const { return use_; }
  const std::string& summary() const { return summary_; }
  const std::string& description() const { return description_; }
  const Handler& handler() const { return handler_; }
  bool runnable() const { return static_cast<bool>(handler_); }
  Command* parent() const { return parent_; }
  Command& root();
  const std::vector<Command*>& commands() const { return children_; }

  // Hidden commands are never listed, suggested or offered for completion.
  bool hidden() const { return hidden_; }
  void setHidden(bool hidden) { hidden_ = hidden; }
  // Other names that locate this command.
  const std::vector<std::string>& aliases() const { return aliases_; }
  void setAliases(std::vector<std::string> aliases) { aliases_ = std::move(aliases); }
  bool hasNameOrAlias(const std::string& word) const;
  // Checks the positional words before the handler runs.
  const ArgsCheck& argsCheck() const { return argsCheck_; }
  void setArgsCheck(ArgsCheck check) { argsCheck_ = std::move(check); }
  // All words go to the handler unparsed.
  bool flagParsingDisabled() const { return flagParsingDisabled_; }
  void setFlagParsingDisabled(bool disabled) { flagParsingDisabled_ = disabled; }
  // Whether " [flags]" may be appended to the usage line.
  bool flagsInUseLine() const { return flagsInUseLine_; }
  void setFlagsInUseLine(bool shown) { flagsInUseLine_ = shown; }
  // Candidates for the positional words in completion requests.
  const CompletionFunction& completion() const { return completion_; }
  void setCompletion(CompletionFunction completion) { completion_ = std::move(completion); }
  // Marks `command` (a child) as the built-in help command: always listed,
  // never suggested.
  Command* helpCommand() const { return helpCommand_; }
  void setHelpCommand(Command* command) { helpCommand_ = command; }
  // The stream printUsage() writes to; null means stderr.
  void setErrorStream(std::FILE* stream) { errorStream_ = stream; }

 private:
  std::string use_;
  std::string summary_;
  std::string description_;
  Handler handler_;
  FlagSet flags_;
  FlagSet persistentFlags_;
  Command* parent_ = nullptr;
  std::vector<Command*> children_;
  bool hidden_ = false;
  std::vector<std::string> aliases_;
  ArgsCheck argsCheck_;
  bool flagParsingDisabled_ = false;
  bool flagsInUseLine_ = true;
  CompletionFunction completion_;
  Command* helpCommand_ = nullptr;
  std::FILE* errorStream_ = nullptr;
};

}  // namespace cli
