/*
 * Tests the byte-wise edit distance, which children suggestionsFor picks and in what order, and
 * the text that suggestionBlock builds around them.
 */
#include "cli/suggest.h"

#include <gtest/gtest.h>

#include "cli/sample_tree.h"

namespace cli {
namespace {

TEST(Suggest, EditDistanceCountsBytes) {
  struct Case {
    std::string a, b;
    size_t distance;
  } cases[] = {
      {"", "", 0},
      {"", "abc", 3},
      {"abc", "", 3},
      {"signin", "signin", 0},
      {"sigin", "signin", 1},
      {"isgnin", "signin", 2},
      {"kitten", "sitting", 3},
      {"state", "signout", 6},
      {"\xc3\xa9", "e", 2},  // two bytes against one
  };
  for (const Case& c : cases) {
    EXPECT_EQ(editDistance(c.a, c.b), c.distance) << c.a << " / " << c.b;
    // Each pair is also checked the other way round, since the distance must not depend on
    // argument order.
    EXPECT_EQ(editDistance(c.b, c.a), c.distance) << c.b << " / " << c.a;
  }
}

// The suggestions come in the order the commands were added; hidden and
// non-runnable leaves and the help command are never among them.
TEST(Suggest, ByDistanceOrPrefixInOrderAdded) {
  SampleTree tree;
  // signit is two edits from sigin, so only its being hidden keeps it out of the results.
  Command hidden("signit", "", "", [](Command&, const Args&, const Streams&) { return 0; });
  hidden.setHidden(true);
  // signan is also two edits from sigin; it is left out because it is neither runnable nor has
  // children.
  Command idle("signan", "", "");  // neither runnable nor with children
  Command help("help", "", "", [](Command&, const Args&, const Streams&) { return 0; });
  tree.root.addCommand(hidden);
  tree.root.addCommand(idle);
  tree.root.addCommand(help);
  // hlp is one edit from help, so this row only stays empty because help is the help command.
  tree.root.setHelpCommand(&help);
  using Names = std::vector<std::string>;
  struct Case {
    std::string word;
    Names names;
  } cases[] = {
      {"sigin", {"signin"}},
      {"si", {"signin", "signout"}},
      {"list", {"listIngredients", "listMenus", "listOvens", "listRecipes", "listTimers"}},
      {"SIGNIN", {"signin"}},
      {"listtimers", {"listTimers"}},
      {"stae", {"state"}},
      {"hlp", {}},
      {"x", {}},
      {"complete", {}},
  };
  // The lists are compared in full, so order and absence both matter.
  for (const Case& c : cases) EXPECT_EQ(suggestionsFor(tree.root, c.word), c.names) << c.word;
}

TEST(Suggest, Block) {
  SampleTree tree;
  // si is a prefix of signin and signout and too far from every other name.
  EXPECT_EQ(suggestionBlock(tree.root, "si"), "\n\nDid you mean this?\n\tsignin\n\tsignout\n");
  EXPECT_EQ(suggestionBlock(tree.root, "x"), "");
}

}  // namespace
}  // namespace cli
