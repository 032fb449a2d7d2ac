// What a command's handler runs with: the streams of the run, the client,
// the command itself (for its flags and usage text) and the run's table
// settings.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "cli/command.h"
#include "session/client.h"
#include "table/table.h"
#include "text/width.h"

namespace commands {

// The environment variable that forces the East-Asian width mode ("1") or
// the normal one (any other non-empty value) for tables.
inline constexpr const char* kWidthOverrideVariable = "PX_EAST_ASIAN_WIDTH";

class Context {
 public:
  Context(cli::Command& command, std::FILE* out, std::FILE* err, bool debug);

  // The client of this run: not logged in until a handler fills it.
  session::Client client;

  std::FILE* out() const { return out_; }
  std::FILE* err() const { return err_; }

  // Writes on the output stream.
  void print(std::string_view text) const;
  // The command's usage text on the error stream.
  void printUsage() const;
  // The value of the command's string flag `name`.
  std::string flag(std::string_view name) const;
  // Whether the command line gave the command's flag `name`.
  bool flagGiven(std::string_view name) const;

  // A table with the program's settings, and its writing on the output stream.
  table::Table newTable() const;
  void printTable(const table::Table& table) const;

 private:
  cli::Command& command_;
  std::FILE* out_;
  std::FILE* err_;
  text::WidthMode widthMode_;
};

}  // namespace commands
