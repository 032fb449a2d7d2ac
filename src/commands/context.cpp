#include "commands/context.h"

namespace commands {

Context::Context(cli::Command& command, std::FILE* out, std::FILE* err, bool debug)
    : command_(command), out_(out), err_(err), widthMode_(text::widthModeFromEnvironment(kWidthOverrideVariable)) {
  client.debug = debug;
  client.traceStream = out;
}

void Context::print(std::string_view text) const { std::fwrite(text.data(), 1, text.size(), out_); }

void Context::printUsage() const {
  const std::string text = command_.usageText();
  std::fwrite(text.data(), 1, text.size(), err_);
  std::fflush(err_);
}

std::string Context::flag(std::string_view name) const {
  const cli::Flag* flag = command_.flags().lookup(name);
  return flag ? flag->stringValue() : std::string();
}

bool Context::flagGiven(std::string_view name) const {
  const cli::Flag* flag = command_.flags().lookup(name);
  return flag != nullptr && flag->changed();
}

table::Table Context::newTable() const { return table::Table(widthMode_); }

void Context::printTable(const table::Table& table) const {
  table.render([this](std::string_view piece) { print(piece); });
}

}  // namespace commands
