/*
 * Tests parseHelpText on help texts laid out in the usual sections: a description, "Usage:",
 * "Available Commands:", "Flags:" and "Global Flags:". Each test feeds in a whole text. It then
 * checks the fields of the parsed result, or that the parse fails.
 */
#include "man/help_text.h"

#include <gtest/gtest.h>

namespace man {
namespace {

using Lines = std::vector<std::string>;

TEST(HelpText, TakesApartACommandWithFlags) {
  // The flag column is aligned with blanks. A line indented to that column with no flag on it
  // carries on the usage of the flag above.
  auto help = parseHelpText(
      "First line of the description.\n"
      "\n"
      "\tindented example\n"
      "\n"
      "Usage:\n"
      "  px login [flags]\n"
      "\n"
      "Flags:\n"
      "  -h, --help              help for login\n"
      "      --url string        URL used. (default \"http://localhost:9090/Halvorin\")\n"
      "      --zeta              First line.\n"
      "                          Second line.\n"
      "\n"
      "Global Flags:\n"
      "  -d, --debug   Shows debugging information.\n");
  ASSERT_TRUE(help) << help.error().message;
  // The description keeps its empty line and the leading tab of the indented line, so that
  // rendering can later tell paragraphs from example blocks.
  EXPECT_EQ(help.value().description, (Lines{"First line of the description.", "", "\tindented example"}));
  EXPECT_EQ(help.value().usage, Lines{"px login [flags]"});
  EXPECT_TRUE(help.value().commands.empty());
  ASSERT_EQ(help.value().flags.size(), 3u);
  EXPECT_EQ(help.value().flags[0].left, "-h, --help");
  EXPECT_EQ(help.value().flags[0].usage, "help for login");
  EXPECT_EQ(help.value().flags[1].left, "--url string");
  // Quotes and parentheses inside a usage text stay exactly as written.
  EXPECT_EQ(help.value().flags[1].usage, "URL used. (default \"http://localhost:9090/Halvorin\")");
  // The continuation line is joined to the usage before it with a line break, and its leading
  // blanks are dropped.
  EXPECT_EQ(help.value().flags[2].usage, "First line.\nSecond line.");
  // Global flags go in a list of their own and are not counted among the three flags above.
  ASSERT_EQ(help.value().globalFlags.size(), 1u);
  EXPECT_EQ(help.value().globalFlags[0].left, "-d, --debug");
}

TEST(HelpText, TakesApartACommandWithChildren) {
  // The closing "Use ... for more information" line must be accepted after the last section.
  auto help = parseHelpText(
      "Root.\n"
      "\n"
      "Usage:\n"
      "  px [command]\n"
      "\n"
      "Available Commands:\n"
      "  completion        Generate the autocompletion script\n"
      "  listInstallations Lists the installations.\n"
      "\n"
      "Flags:\n"
      "  -d, --debug   Shows debugging information.\n"
      "\n"
      "Use \"px [command] --help\" for more information about a command.\n");
  ASSERT_TRUE(help) << help.error().message;
  ASSERT_EQ(help.value().commands.size(), 2u);
  EXPECT_EQ(help.value().commands[0].name, "completion");
  EXPECT_EQ(help.value().commands[0].summary, "Generate the autocompletion script");
  // This name is followed by a single blank only, and it still splits from its summary.
  EXPECT_EQ(help.value().commands[1].name, "listInstallations");
  EXPECT_EQ(help.value().commands[1].summary, "Lists the installations.");
  EXPECT_EQ(help.value().flags.size(), 1u);
}

TEST(HelpText, RefusesLinesThatFitNowhere) {
  // Each text breaks one rule of the layout, and the parse must give an error for it rather than
  // drop the line that does not fit.
  const char* cases[] = {
      "No usage section at all.\n",
      "D.\n\nUsage:\n",                                         // no usage line
      "D.\n\nUsage:\n  px x\n\nstray line\n",                   // outside any section
      "D.\n\nUsage:\n  px x\nunindented\n",                     // not indented
      "D.\n\nUsage:\n  px x\n\nFlags:\n      continuation\n",   // usage text without a flag
      "D.\n\nUsage:\n  px\n\nAvailable Commands:\n  lonely\n",  // name without summary
  };
  for (const char* text : cases) {
    // The text itself is printed on failure, to show which case was accepted.
    EXPECT_FALSE(parseHelpText(text)) << text;
  }
}

}  // namespace
}  // namespace man
