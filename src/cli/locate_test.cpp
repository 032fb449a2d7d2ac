#include "cli/locate.h"

#include <gtest/gtest.h>

#include "cli/test_tree.h"

namespace cli {
namespace {

// The test tree plus a group below the root, reachable also as "grp", with a
// persistent string flag and one child.
struct Tree : TestTree {
  Tree() {
    root.addCommand(group);
    group.setAliases({"grp"});
    group.persistentFlags().addString(&zone, "zone", "z", "", "");
    group.addCommand(leaf);
  }
  std::string zone;
  Command group{"group", "", ""};
  Command leaf{"leaf ARG", "", "", [](Command&, const Args&) { return 0; }};
};

TEST(Locate, FindsTheCommandAndTakesItsNamesOut) {
  struct Case {
    Args words;
    std::string path;
    Args rest;
  } cases[] = {
      {{}, "px", {}},
      {{"login"}, "px login", {}},
      {{"login", "foo"}, "px login", {"foo"}},
      {{"-d", "login"}, "px login", {"-d"}},
      {{"--debug", "login", "-h"}, "px login", {"--debug", "-h"}},
      {{"--debug=true", "login"}, "px login", {"--debug=true"}},
      {{"--url", "X", "login"}, "px login", {"--url", "X"}},
      {{"-u", "X", "login"}, "px login", {"-u", "X"}},
      {{"", "-", "-dq", "status"}, "px status", {"", "-", "-dq"}},
      // The help flag is unknown while scanning, so it takes the next word.
      {{"--help", "login"}, "px", {"--help", "login"}},
      {{"-h", "login"}, "px", {"-h", "login"}},
      {{"-x", "login"}, "px", {"-x", "login"}},
      {{"---debug", "login"}, "px", {"---debug", "login"}},
      {{"--", "login"}, "px", {"--", "login"}},
      {{"deploy", "P", "--", "-T"}, "px deploy", {"P", "--", "-T"}},
      // The first word equal to the name goes, even when it was a flag value.
      {{"--url", "login", "-d", "login"}, "px login", {"--url", "-d", "login"}},
      {{"group", "-d", "leaf", "x"}, "px group leaf", {"-d", "x"}},
      {{"grp", "--zone", "leaf", "leaf"}, "px group leaf", {"--zone", "leaf"}},
      {{"group", "-z", "leaf"}, "px group", {"-z", "leaf"}},
      {{"group", "other"}, "px group", {"other"}},
  };
  for (const Case& c : cases) {
    Tree tree;
    Located located = locate(tree.root, c.words);
    std::string words = testing::PrintToString(c.words);
    EXPECT_EQ(located.command->commandPath(), c.path) << words;
    EXPECT_EQ(located.rest, c.rest) << words;
    EXPECT_FALSE(located.unknown) << words;
  }
}

TEST(Locate, NamesTheUnknownWordAtTheRoot) {
  struct Case {
    Args words;
    std::string unknown;
  } cases[] = {
      {{"LOGIN"}, "LOGIN"},
      {{"logn", "login"}, "logn"},
      {{"-d", "x", "login"}, "x"},
      {{"--url", "X", "nope"}, "nope"},
  };
  for (const Case& c : cases) {
    Tree tree;
    Located located = locate(tree.root, c.words);
    EXPECT_EQ(located.command, &tree.root);
    EXPECT_EQ(located.unknown, c.unknown) << testing::PrintToString(c.words);
  }
}

TEST(Locate, ReportsTheWordThatNamedTheCommand) {
  Tree tree;
  EXPECT_EQ(locate(tree.root, {"grp"}).calledAs, "grp");
  EXPECT_EQ(locate(tree.root, {"group", "leaf"}).calledAs, "leaf");
  EXPECT_EQ(locate(tree.root, {}).calledAs, "");
}

}  // namespace
}  // namespace cli
