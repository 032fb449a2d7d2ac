/*
 * Checks the roff from the renderers in manpage.h against exact expected strings. It also checks
 * that fillTemplate replaces every placeholder and refuses missing, unused or unclosed ones.
 */
#include "man/manpage.h"

#include <gtest/gtest.h>

namespace man {
namespace {

// The cases cover paragraph breaks, example blocks opened by a tab or by blanks, an example at the
// very end, and the guarding of a leading ".".
TEST(ManPage, ParagraphsFillTextAndKeepIndentedLines) {
  struct Case {
    std::string name;
    std::vector<std::string> lines;
    std::string roff;
  } cases[] = {
      {"one paragraph", {"Deploys a project", "to a target."}, "Deploys a project\nto a target.\n"},
      {"empty lines separate paragraphs", {"One.", "", "", "Two."}, "One.\n.PP\nTwo.\n"},
      {"indented lines become an example block",
       {"Load it:", "", "\tsource <(px completion bash)", "  second", "", "After."},
       "Load it:\n.PP\n.RS 4\n.EX\nsource <(px completion bash)\nsecond\n.EE\n.RE\n.PP\nAfter.\n"},
      {"an example right after text, and at the end",
       {"Run:", "\tpx --help"},
       "Run:\n.PP\n.RS 4\n.EX\npx \\-\\-help\n.EE\n.RE\n"},
      {"lines are escaped", {".hidden \\ request"}, "\\&.hidden \\e request\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(renderParagraphs(c.lines), c.roff) << c.name;
  }
}

TEST(ManPage, UsageSetsCommandPathBoldAndArgumentNamesItalic) {
  // Path length 2 makes only "deploy" bold. Each argument word is split into runs: names in
  // italic, and brackets, "@@", "=" and "..." upright.
  EXPECT_EQ(renderUsage("px deploy PROJECT_NAME [PACKAGE_NAME] [@@KEY@@=VALUE ...] [flags]", 2),
            ".SY px\n\\fBdeploy\\fR \\fIPROJECT_NAME\\fR [\\fIPACKAGE_NAME\\fR] "
            "[@@\\fIKEY\\fR@@=\\fIVALUE\\fR ...] [\\fIflags\\fR]\n.YS\n");
  // With path length 3 the whole usage is the command path, so both words after "px" are bold.
  EXPECT_EQ(renderUsage("px completion bash", 3), ".SY px\n\\fBcompletion\\fR \\fBbash\\fR\n.YS\n");
  // A usage made of the program name alone leaves nothing between .SY and .YS.
  EXPECT_EQ(renderUsage("px", 1), ".SY px\n.YS\n");
}

TEST(ManPage, FlagsBecomeATaggedList) {
  // The two-line usage shows that each line after the first is preceded by .br.
  EXPECT_EQ(renderFlags({{"-h, --help", "help for login"},
                         {"--url string", "URL used. (default \"x\")"},
                         {"--all", "First.\nSecond."}}),
            ".TP\n\\fB\\-h\\fR, \\fB\\-\\-help\\fR\nhelp for login\n"
            ".TP\n\\fB\\-\\-url\\fR \\fIstring\\fR\nURL used. (default \"x\")\n"
            ".TP\n\\fB\\-\\-all\\fR\nFirst.\n.br\nSecond.\n");
}

TEST(ManPage, CommandSectionsLeaveOutTheRootAndInheritedFlags) {
  // As the expected output shows, the fourth list holds a command's own flags and the fifth its
  // inherited ones.
  HelpText root{{"Root."}, {"px [command]"}, {{"login", "Logs in."}}, {{"-h, --help", "help for px"}}, {}};
  HelpText login{{"Logs in."}, {"px login [flags]"}, {}, {{"--url string", "URL."}}, {{"-d, --debug", "Debug."}}};
  // The root comes first, as collect in main adds it, and must produce no output.
  std::string roff = renderCommands({{{"px"}, root}, {{"px", "login"}, login}});
  EXPECT_EQ(roff,
            ".SS \"px login\"\nLogs in.\n.PP\n.SY px\n\\fBlogin\\fR [\\fIflags\\fR]\n.YS\n"
            ".PP\nFlags:\n.RS 4\n.TP\n\\fB\\-\\-url\\fR \\fIstring\\fR\nURL.\n.RE\n");
}

TEST(ManPage, TemplateIsFilledExactly) {
  // X occurs twice and is filled both times, and the value "@@P@@" is copied as it is.
  auto filled = fillTemplate("a {{X}} b {{Y}}{{X}}", {{"X", "1"}, {"Y", "@@P@@"}});
  ASSERT_TRUE(filled) << filled.error().message;
  EXPECT_EQ(filled.value(), "a 1 b @@P@@1");

  struct Case {
    std::string page;
    std::map<std::string, std::string> values;
  } failures[] = {
      {"{{MISSING}}", {}},
      {"no placeholders", {{"UNUSED", "v"}}},
      {"open {{X", {{"X", "v"}}},
  };
  // The failures are a placeholder without a value, a value that no placeholder uses, and a "{{"
  // with no "}}".
  for (const Case& c : failures) {
    EXPECT_FALSE(fillTemplate(c.page, c.values)) << c.page;
  }
}

}  // namespace
}  // namespace man
