// px-manpage: builds the manual page px(1) from a hand-written template and
// the help texts of the built px, so that the page lists exactly the
// commands, arguments and flags that px itself shows.
//
//   px-manpage PX TEMPLATE OUTPUT VERSION
#include <fstream>
#include <iostream>
#include <sstream>

#include "man/help_text.h"
#include "man/manpage.h"
#include "man/roff.h"
#include "man/run_program.h"

namespace {

// The help texts of the root and of every command listed below it, depth
// first in the order of the lists.
base::Status collect(const std::string& px, const std::vector<std::string>& path, std::vector<man::CommandHelp>* out) {
  std::vector<std::string> argv = {px};
  argv.insert(argv.end(), path.begin() + 1, path.end());
  argv.push_back("--help");
  base::Result<std::string> text = man::runProgram(argv);
  if (!text) return text.error();
  base::Result<man::HelpText> help = man::parseHelpText(text.value());
  if (!help) return base::Error{help.error().message + " (from the help of \"" + path.back() + "\")"};
  out->push_back({path, help.value()});
  for (const man::CommandEntry& child : help.value().commands) {
    std::vector<std::string> childPath = path;
    childPath.push_back(child.name);
    if (base::Status status = collect(px, childPath, out)) return status;
  }
  return std::nullopt;
}

base::Result<std::string> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return base::Error{"cannot read " + path};
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Generated pieces go on lines of their own in the template; the template
// supplies the line break after each.
std::string withoutFinalBreak(std::string text) {
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

int fail(const std::string& message) {
  std::cerr << "px-manpage: " << message << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return fail("usage: px-manpage PX TEMPLATE OUTPUT VERSION");
  const std::string px = argv[1];

  std::vector<man::CommandHelp> commands;
  if (base::Status status = collect(px, {"px"}, &commands)) return fail(status->message);
  base::Result<std::string> page = readFile(argv[2]);
  if (!page) return fail(page.error().message);

  const man::HelpText& root = commands.front().help;
  base::Result<std::string> filled =
      man::fillTemplate(page.value(), {
                                          {"VERSION", man::escapeLine(argv[4])},
                                          {"SYNOPSIS", withoutFinalBreak(man::renderSynopsis(commands))},
                                          {"DESCRIPTION", withoutFinalBreak(man::renderParagraphs(root.description))},
                                          {"OPTIONS", withoutFinalBreak(man::renderFlags(root.flags))},
                                          {"COMMANDS", withoutFinalBreak(man::renderCommands(commands))},
                                      });
  if (!filled) return fail(filled.error().message);

  std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
  out << filled.value();
  out.close();
  if (!out) return fail(std::string("cannot write ") + argv[3]);
  return 0;
}
