// The command table: one row per command with its texts, flags and handler,
// and the program's entry, which builds the command tree from it.
#pragma once

#include <cstddef>
#include <limits>
#include <span>
#include <string_view>

#include "cli/command.h"
#include "commands/candidates.h"
#include "commands/context.h"
#include "http/environment.h"

namespace commands {

struct FlagRow {
  std::string_view name;
  std::string_view defaultValue;
  std::string_view usage;
  std::string_view shorthand = {};
  std::span<const std::string_view> choices = {};  // the values completion offers
};

// The output formats, and the flag that chooses one for a run.
inline constexpr std::string_view kOutputFlag = "output";
inline constexpr std::string_view kOutputFormats[] = {"table", "json", "tsv"};

using Handler = int (*)(Context& context, const cli::Args& args);

// What a handler needs the run to prepare.
enum class Needs {
  kNothing,
  kSession,  // the stored session, loaded before the handler runs
};

// How many positional words a command takes. A command line with fewer or
// more gets the command's usage text and exit status 1 before the handler
// runs; the default takes any number.
struct Arity {
  std::size_t least = 0;
  std::size_t most = std::numeric_limits<std::size_t>::max();

  constexpr bool fits(std::size_t count) const { return count >= least && count <= most; }
};

struct CommandRow {
  std::string_view use;  // the usage line; its first word is the name
  std::string_view summary;
  std::string_view description;
  std::span<const FlagRow> flags;  // string flags
  Handler handler;
  // The empty lines the table format prints before anything else of the
  // command, the usage text of a misfit included.
  int emptyLines = 0;
  Needs needs = Needs::kNothing;
  Arity arity = {};
  // Where the candidates for the positional words come from when a command
  // line is completed, one source per position; the last one also serves
  // every later word when `lastArgumentRepeats`.
  std::span<const CandidatesOf> arguments = {};
  bool lastArgumentRepeats = false;
};

// Every command of the program, in the order the tree lists them.
std::span<const CommandRow> commandTable();

// The command tree of one run: the root, and a child per row of the table,
// each calling `handlerOf(row)`; the completion of the server's names reads
// the session through `env`.
class CommandTree {
 public:
  explicit CommandTree(const std::function<cli::Handler(const CommandRow&)>& handlerOf,
                       http::Environment env = http::processEnvironment());
  CommandTree(const CommandTree&) = delete;
  CommandTree& operator=(const CommandTree&) = delete;

  cli::Command& root() { return root_; }

 private:
  cli::Command root_;
  std::vector<std::unique_ptr<cli::Command>> children_;
};

// The handler that runs `row` with a context made for the run, on `env`.
cli::Handler contextHandler(const CommandRow& row, http::Environment env = http::processEnvironment());

// Builds the tree, runs it on the process arguments (written to stdout and
// stderr) and gives the exit status of the run, or 1 when standard output
// could not be written.
int execute(int argc, char** argv);

}  // namespace commands
