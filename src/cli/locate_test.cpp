/*
 * Tests locate() and its candidate scan on the sample tree extended with a "group" command. The
 * group can also be reached as "grp", has a persistent string flag "zone" with shorthand "z", and
 * has a child "leaf". Cases check which command is reached and which words remain, when an unknown
 * word is reported at the root, and which word named the command. A fresh tree is built for each
 * case.
 */
#include "cli/locate.h"

#include <gtest/gtest.h>

#include "cli/sample_tree.h"

namespace cli {
namespace {

// The test tree plus a group below the root, reachable also as "grp", with a
// persistent string flag and one child.
struct Tree : SampleTree {
  Tree() {
    root.addCommand(group);
    group.setAliases({"grp"});
    // A string flag known to the group and its descendants, so the scan treats the word after "-z"
    // or "--zone" as its value.
    group.persistentFlags().addString(&zone, "zone", "z", "", "");
    group.addCommand(leaf);
  }
  std::string zone;
  Command group{"group", "", ""};
  // The leaf's handler does nothing and returns 0; these tests only locate it.
  Command leaf{"leaf ARG", "", "", [](Command&, const Args&, const Streams&) { return 0; }};
};

// "group -z leaf" stays at group because "leaf" is taken as the zone value. "grp --zone leaf leaf"
// reaches leaf through the second "leaf", yet the first one is the one removed. In "-u X signin",
// "-u" is unknown at the root, so it takes X with it.
TEST(Locate, FindsTheCommandAndTakesItsNamesOut) {
  struct Case {
    Args words;
    std::string path;
    Args rest;
  } cases[] = {
      {{}, "kt", {}},
      {{"signin"}, "kt signin", {}},
      {{"signin", "foo"}, "kt signin", {"foo"}},
      {{"-d", "signin"}, "kt signin", {"-d"}},
      {{"--debug", "signin", "-h"}, "kt signin", {"--debug", "-h"}},
      {{"--debug=true", "signin"}, "kt signin", {"--debug=true"}},
      {{"--site", "X", "signin"}, "kt signin", {"--site", "X"}},
      {{"-u", "X", "signin"}, "kt signin", {"-u", "X"}},
      {{"", "-", "-dq", "state"}, "kt state", {"", "-", "-dq"}},
      // The help flag is unknown while scanning, so it takes the next word.
      {{"--help", "signin"}, "kt", {"--help", "signin"}},
      {{"-h", "signin"}, "kt", {"-h", "signin"}},
      {{"-x", "signin"}, "kt", {"-x", "signin"}},
      {{"---debug", "signin"}, "kt", {"---debug", "signin"}},
      {{"--", "signin"}, "kt", {"--", "signin"}},
      {{"bake", "P", "--", "-T"}, "kt bake", {"P", "--", "-T"}},
      // The first word equal to the name goes, even when it was a flag value.
      {{"--site", "signin", "-d", "signin"}, "kt signin", {"--site", "-d", "signin"}},
      {{"group", "-d", "leaf", "x"}, "kt group leaf", {"-d", "x"}},
      {{"grp", "--zone", "leaf", "leaf"}, "kt group leaf", {"--zone", "leaf"}},
      {{"group", "-z", "leaf"}, "kt group", {"-z", "leaf"}},
      {{"group", "other"}, "kt group", {"other"}},
  };
  for (const Case& c : cases) {
    Tree tree;
    Located located = locate(tree.root, c.words);
    std::string words = testing::PrintToString(c.words);
    EXPECT_EQ(located.command->commandPath(), c.path) << words;
    EXPECT_EQ(located.rest, c.rest) << words;
    // None of these word lists names an unknown word at the root.
    EXPECT_FALSE(located.unknown) << words;
  }
}

// The first candidate decides: in "-d x signin", x names no child, so signin is never tried and
// the command stays the root.
TEST(Locate, NamesTheUnknownWordAtTheRoot) {
  struct Case {
    Args words;
    std::string unknown;
  } cases[] = {
      {{"SIGNIN"}, "SIGNIN"},
      {{"sigin", "signin"}, "sigin"},
      {{"-d", "x", "signin"}, "x"},
      {{"--site", "X", "nope"}, "nope"},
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
  // The alias the user typed is kept, not the command's name; at the root it stays empty.
  EXPECT_EQ(locate(tree.root, {"grp"}).calledAs, "grp");
  EXPECT_EQ(locate(tree.root, {"group", "leaf"}).calledAs, "leaf");
  EXPECT_EQ(locate(tree.root, {}).calledAs, "");
}

}  // namespace
}  // namespace cli
