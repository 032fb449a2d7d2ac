#include "cli/suggest.h"

#include <gtest/gtest.h>

#include "cli/test_tree.h"

namespace cli {
namespace {

TEST(Suggest, EditDistanceCountsBytes) {
  struct Case {
    std::string a, b;
    size_t distance;
  } cases[] = {
      {"", "", 0},       {"", "abc", 3},          {"abc", "", 3},
      {"login", "login", 0}, {"logn", "login", 1}, {"lgoin", "login", 2},
      {"kitten", "sitting", 3}, {"status", "logout", 5},
      {"\xc3\xa9", "e", 2},  // two bytes against one
  };
  for (const Case& c : cases) {
    EXPECT_EQ(editDistance(c.a, c.b), c.distance) << c.a << " / " << c.b;
    EXPECT_EQ(editDistance(c.b, c.a), c.distance) << c.b << " / " << c.a;
  }
}

// The suggestions come in the order the commands were added; hidden and
// non-runnable leaves and the help command are never among them.
TEST(Suggest, ByDistanceOrPrefixInOrderAdded) {
  TestTree tree;
  Command hidden("logit", "", "", [](Command&, const Args&) { return 0; });
  hidden.setHidden(true);
  Command idle("logan", "", "");  // neither runnable nor with children
  Command help("help", "", "", [](Command&, const Args&) { return 0; });
  tree.root.addCommand(hidden);
  tree.root.addCommand(idle);
  tree.root.addCommand(help);
  tree.root.setHelpCommand(&help);
  using Names = std::vector<std::string>;
  struct Case {
    std::string word;
    Names names;
  } cases[] = {
      {"logn", {"login"}},
      {"lo", {"login", "logout"}},
      {"list", {"listInstallations", "listJobPlans", "listProjects", "listServers", "listTargets"}},
      {"LOGIN", {"login"}},
      {"listtargets", {"listTargets"}},
      {"staus", {"status"}},
      {"hlp", {}},
      {"x", {}},
      {"complete", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(suggestionsFor(tree.root, c.word), c.names) << c.word;
}

TEST(Suggest, Block) {
  TestTree tree;
  EXPECT_EQ(suggestionBlock(tree.root, "lo"), "\n\nDid you mean this?\n\tlogin\n\tlogout\n");
  EXPECT_EQ(suggestionBlock(tree.root, "x"), "");
}

}  // namespace
}  // namespace cli
