#include "cli/argument_completion.h"

#include <gtest/gtest.h>

#include "cli/completion_request.h"
#include "cli/sample_tree.h"

namespace cli {
namespace {

// The sample's bake command completed from sources that record what they are
// asked: recipes first, then nothing for the tray (known, but no names), the
// ovens of the recipe typed, and the last source again for every setting.
class ArgumentCompletion : public testing::Test {
 protected:
  void SetUp() override {
    const CandidateSource recipes = [this](const Args& before) {
      asked.push_back(before);
      return std::optional<std::vector<Candidate>>{{{"bread", "Rye and wheat"}, {"brioche", ""}, {"cake", "Sponge"}}};
    };
    const CandidateSource known = [this](const Args& before) {
      asked.push_back(before);
      return std::optional<std::vector<Candidate>>{std::vector<Candidate>{}};
    };
    const CandidateSource ovens = [this](const Args& before) -> std::optional<std::vector<Candidate>> {
      asked.push_back(before);
      if (before[0] != "bread") return std::nullopt;
      return std::vector<Candidate>{{"north.top.left", "first"}, {"north.top.right", ""}, {"south.low", ""}};
    };
    tree.bake.setCompletion(argumentCompletion({recipes, known, ovens, known}, true));
    tree.listTimers.setCompletion(argumentCompletion({recipes}));
    tree.startTimer.setCompletion(argumentCompletion({CandidateSource{}}));
  }

  SampleTree tree;
  std::vector<Args> asked;
};

TEST_F(ArgumentCompletion, EachPositionAsksItsSource) {
  struct Case {
    Args args;
    std::string out;
    std::vector<Args> asked;
  } cases[] = {
      {{"__complete", "bake", ""}, "bread\tRye and wheat\nbrioche\ncake\tSponge\n:4\n", {{}}},
      {{"__complete", "bake", "br"}, "bread\tRye and wheat\nbrioche\n:4\n", {{}}},
      {{"__completeNoDesc", "bake", "br"}, "bread\nbrioche\n:4\n", {{}}},
      {{"__complete", "bake", "x"}, ":4\n", {{}}},
      {{"__complete", "bake", "bread", "tr"}, ":4\n", {{"bread"}}},
      {{"__complete", "bake", "bread", "big", "north.top."},
       "north.top.left\tfirst\nnorth.top.right\n:4\n",
       {{"bread", "big"}}},
      // Flags between the words do not count as positions.
      {{"__complete", "-d", "bake", "bread", "--", "big", "s"}, "south.low\n:4\n", {{"bread", "big"}}},
      {{"__complete", "bake", "cake", "big", ""}, ":0\n", {{"cake", "big"}}},
      {{"__complete", "bake", "bread", "big", "south.low", "@@A@@=1", ""},
       ":4\n",
       {{"bread", "big", "south.low", "@@A@@=1"}}},
      {{"__complete", "listTimers", "c"}, "cake\tSponge\n:4\n", {{}}},
      // No source past the last position unless it repeats, nor for an empty one.
      {{"__complete", "listTimers", "cake", ""}, ":0\n", {}},
      {{"__complete", "startTimer", ""}, ":0\n", {}},
      // Flag names and flag values are not asked about.
      {{"__complete", "bake", "-"},
       "--debug\tShows debugging information.\n-d\tShows debugging information.\n"
       "--help\thelp for bake\n-h\thelp for bake\n:4\n",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    asked.clear();
    Captured got = tree.run(c.args);
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(got.out, c.out);
    EXPECT_EQ(asked, c.asked);
    EXPECT_TRUE(tree.calls.empty());
  }
}

}  // namespace
}  // namespace cli
