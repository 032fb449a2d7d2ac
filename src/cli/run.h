// One run of a command tree: its streams, the built-in commands it adds to the
// root and the help flags it gives. The tree is as before once the run ends.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command.h"

namespace cli {

struct Builtins;

// Writes `text` to `stream` and flushes it, so that the framework's output and
// the handlers' output keep their order.
void writeText(std::FILE* stream, std::string_view text);

class Run {
 public:
  // Resets every flag of the tree to its default and adds the built-in `help`
  // and `completion` commands to `root`.
  Run(Command& root, std::FILE* out, std::FILE* err);
  ~Run();
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  Command& root() const { return root_; }
  std::FILE* out() const { return out_; }
  std::FILE* err() const { return err_; }

  // Adds the completion request command when `words` lead to it.
  void addCompleteCommandIfCalled(const Args& words);
  // Gives `command` the boolean flag help/h ("help for <name>") unless it
  // knows a flag of that name; taken away when the run ends.
  void giveHelpFlag(Command& command);
  // The word that named the located command.
  const std::string& calledAs() const { return calledAs_; }
  void setCalledAs(std::string word) { calledAs_ = std::move(word); }

 private:
  Command& root_;
  std::FILE* out_;
  std::FILE* err_;
  std::string calledAs_;
  std::vector<Command*> helpFlagged_;
  std::unique_ptr<Builtins> builtins_;
};

}  // namespace cli
