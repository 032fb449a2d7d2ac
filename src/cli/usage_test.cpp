/*
 * Checks the exact help layout: flag table alignment and defaults, when [flags] joins a use line,
 * which children and flags a usage text lists, and how the help text begins. Each expected text is
 * written out in full, so a change of one blank fails.
 */
#include "cli/usage.h"

#include <gtest/gtest.h>

namespace cli {
namespace {

int noop(Command&, const Args&, const Streams&) { return 0; }

TEST(Usage, FlagTableAlignsUsageThreeBlanksAfterTheLongestLeftPart) {
  struct Case {
    std::string name;
    std::function<void(FlagSet&)> declare;
    std::string table;
  } cases[] = {
      {"bool flags",
       [](FlagSet& set) {
         // Both left parts have a shorthand; --debug is the longest at 13 characters, so usages
         // start at column 16.
         set.addBool(nullptr, "help", "h", false, "help for kt");
         set.addBool(nullptr, "debug", "d", false, "Shows debugging information.");
       },
       "  -d, --debug   Shows debugging information.\n"
       "  -h, --help    help for kt"},
      {"string flags and defaults",
       [](FlagSet& set) {
         // "      --password string" is 23 characters, so every usage starts at column 26, and
         // only the non-empty string default gets a note.
         set.addString(nullptr, "url", "", "http://h:1/p", "URL used.");
         set.addString(nullptr, "password", "", "", "Password used.");
         set.addBool(nullptr, "help", "h", false, "help for signin");
       },
       "  -h, --help              help for signin\n"
       "      --password string   Password used.\n"
       "      --url string        URL used. (default \"http://h:1/p\")"},
      {"quoted default and true default",
       [](FlagSet& set) {
         // The default is shown through quote(), so its quote and tab are escaped; a true boolean
         // default is shown too.
         set.addString(nullptr, "sep", "s", "a\"\tb", "Separator.");
         set.addBool(nullptr, "color", "", true, "Colours.");
       },
       "      --color        Colours. (default true)\n"
       "  -s, --sep string   Separator. (default \"a\\\"\\tb\")"},
      {"later usage lines indented",
       [](FlagSet& set) {
         // The second usage line is indented to the usage column, 12 + 3 = 15 blanks.
         set.addBool(nullptr, "all", "a", false, "First line.\nSecond line.");
         set.addBool(nullptr, "zeta", "", false, "Z.");
       },
       "  -a, --all    First line.\n"
       "               Second line.\n"
       "      --zeta   Z."},
      {"trailing blanks of the table removed",
       [](FlagSet& set) {
         set.addBool(nullptr, "alpha", "", false, "A.");
         // An empty usage leaves only padding on the last line, which the trim removes.
         set.addBool(nullptr, "beta", "", false, "");
       },
       "      --alpha   A.\n"
       "      --beta"},
  };
  for (const Case& c : cases) {
    FlagSet set;
    c.declare(set);
    EXPECT_EQ(flagTable(set.flags()), c.table) << c.name;
  }
}

TEST(Usage, UseLineGetsFlagsMarkOnlyWhenItShouldShowIt) {
  Command root("app", "", "", noop);
  Command plain("plain ARG", "", "", noop);
  Command marked("marked [flags] ARG", "", "", noop);
  Command quiet("quiet", "", "", noop);
  root.addCommand(plain);
  root.addCommand(marked);
  root.addCommand(quiet);
  // Turning off flags in the use line keeps "[flags]" away even when the command inherits flags.
  quiet.setFlagsInUseLine(false);
  EXPECT_EQ(useLine(root), "app");
  EXPECT_EQ(useLine(plain), "app plain ARG");
  root.persistentFlags().addBool(nullptr, "verbose", "v", false, "");
  // The persistent flag gives the root and each child flags, so the mark appears.
  EXPECT_EQ(useLine(root), "app [flags]");
  EXPECT_EQ(useLine(plain), "app plain ARG [flags]");
  // The use already holds "[flags]", so it is not added twice.
  EXPECT_EQ(useLine(marked), "app marked [flags] ARG");
  EXPECT_EQ(useLine(quiet), "app quiet");
}

// A runnable root with one visible child, one hidden child with the longest
// name and one child that is neither runnable nor has children.
TEST(Usage, TextOfRunnableCommandWithChildren) {
  // Under the root, only open is listed. Its name is padded to 21 by the hidden child's name,
  // while the idle child is left out.
  Command root("app", "", "", noop);
  Command open("open FILE", "Opens a file.", "", noop);
  Command secret("averyveryverylongname", "Hidden.", "", noop);
  Command empty("empty", "Nothing.", "");
  secret.setHidden(true);
  root.addCommand(open);
  root.addCommand(secret);
  root.addCommand(empty);
  root.flags().addString(nullptr, "out", "o", "", "Output file.");
  root.persistentFlags().addBool(nullptr, "verbose", "v", false, "Talk more.");
  EXPECT_EQ(usageText(root),
            "Usage:\n"
            "  app [flags]\n"
            "  app [command]\n"
            "\n"
            "Available Commands:\n"
            "  open                  Opens a file.\n"
            "\n"
            "Flags:\n"
            "  -o, --out string   Output file.\n"
            "  -v, --verbose      Talk more.\n"
            "\n"
            "Use \"app [command] --help\" for more information about a command.\n");
  // The child has no local flags, so only the inherited flag shows under Global Flags, and no hint
  // appears without children.
  EXPECT_EQ(usageText(open),
            "Usage:\n"
            "  app open FILE [flags]\n"
            "\n"
            "Global Flags:\n"
            "  -v, --verbose   Talk more.\n");
}

// A local flag hides an inherited one of the same name.
TEST(Usage, LocalFlagHidesInheritedFlag) {
  // The root is not runnable; only its persistent flags matter here.
  Command root("app", "", "");
  Command child("child", "", "", noop);
  root.addCommand(child);
  root.persistentFlags().addBool(nullptr, "verbose", "v", false, "Talk more.");
  root.persistentFlags().addBool(nullptr, "trace", "", false, "Trace.");
  // The child's own verbose replaces the inherited one, so Global Flags keeps only trace.
  child.flags().addString(nullptr, "verbose", "", "", "Child's own.");
  EXPECT_EQ(usageText(child),
            "Usage:\n"
            "  app child [flags]\n"
            "\n"
            "Flags:\n"
            "      --verbose string   Child's own.\n"
            "\n"
            "Global Flags:\n"
            "      --trace   Trace.\n");
}

TEST(Usage, HelpTextStartsWithDescriptionOrSummary) {
  struct Case {
    std::string summary, description;
    Handler handler;
    std::string help;
  } cases[] = {
      {"Short.", "Long text.\n\n \t", noop, "Long text.\n\nUsage:\n  app\n"},
      {"Short.", "", noop, "Short.\n\nUsage:\n  app\n"},
      {"", "", noop, "Usage:\n  app\n"},
      {"Short.", "", {}, "Short.\n\n"},
  };
  for (const Case& c : cases) {
    // Each case builds a fresh command, so no state passes between rows.
    Command command("app", c.summary, c.description, c.handler);
    EXPECT_EQ(helpText(command), c.help) << c.help;
  }
}

}  // namespace
}  // namespace cli
