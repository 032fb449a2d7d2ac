/*
 * Table tests for the deploy helpers: which words count as dictionary items, how PROJECT [PACKAGE]
 * TARGET [ITEM ...] is split, which targets have three parts, and how the deployment path escapes
 * each piece.
 */
#include "commands/deploy.h"

#include <gtest/gtest.h>

namespace commands {
namespace {

TEST(IsDictionaryArg, Table) {
  const struct {
    const char* arg;
    bool item;
  } cases[] = {
      {"@@VERSION@@=1.4", true}, {"@@VERSION@@=", true},      {"@@=1.4", true},
      {"@@@=1.4", true},         {"@@URL@@=a=b", false},      {"@@VERSION@@", false},
      {"@@VERSION=1.4", false},  {"VERSION@@=1.4", false},    {"@VERSION@=1.4", false},
      {"=1.4", false},           {"@@VERSION@@ =1.4", false}, {"@@ K.x @@= v w", true},
  };
  // "@@@=1.4" passes because the key's two "@@" overlap, and "@@ K.x @@= v w" passes because
  // spaces in the key or the value are not checked.
  for (const auto& c : cases) EXPECT_EQ(isDictionaryArg(c.arg), c.item) << c.arg;
}

// A third plain word is taken as the target whatever it looks like ("extra"), and "@@K@@=a=b"
// counts as plain. A fourth plain word, or a plain word after an item, makes the parse fail.
TEST(ParseArguments, Table) {
  const struct {
    cli::Args args;
    bool ok;
    const char* project;
    const char* package;
    const char* target;
    std::vector<std::string> items;
  } cases[] = {
      {{"proj"}, false, "", "", "", {}},
      {{"proj", "SRV.INST.CONF"}, true, "proj", "", "SRV.INST.CONF", {}},
      {{"proj", "2.0", "SRV.INST.CONF"}, true, "proj", "2.0", "SRV.INST.CONF", {}},
      {{"proj", "SRV.INST.CONF", "@@K@@=v"}, true, "proj", "", "SRV.INST.CONF", {"@@K@@=v"}},
      {{"proj", "2.0", "SRV.INST.CONF", "@@K@@=v", "@@L@@="},
       true,
       "proj",
       "2.0",
       "SRV.INST.CONF",
       {"@@K@@=v", "@@L@@="}},
      {{"proj", "2.0", "@@K@@=v"}, true, "proj", "", "2.0", {"@@K@@=v"}},
      {{"proj", "SRV.INST.CONF", "extra"}, true, "proj", "SRV.INST.CONF", "extra", {}},
      {{"proj", "SRV.INST.CONF", "@@K@@=a=b"}, true, "proj", "SRV.INST.CONF", "@@K@@=a=b", {}},
      {{"proj", "2.0", "SRV.INST.CONF", "extra"}, false, "", "", "", {}},
      {{"proj", "SRV.INST.CONF", "@@K@@=v", "extra"}, false, "", "", "", {}},
      {{"proj", "2.0", "SRV.INST.CONF", "@@K@@=a=b"}, false, "", "", "", {}},
      {{"@@K@@=v", "SRV.INST.CONF"}, false, "", "", "", {}},
      {{"proj", "@@K@@=v"}, false, "", "", "", {}},
  };
  for (const auto& c : cases) {
    std::string label = testing::PrintToString(c.args);
    const std::optional<DeployArguments> parsed = parseArguments(c.args);
    // ASSERT ends the test at the first wrong outcome, so an empty result is never dereferenced
    // below.
    ASSERT_EQ(parsed.has_value(), c.ok) << label;
    if (!c.ok) continue;
    EXPECT_EQ(parsed->project, c.project) << label;
    EXPECT_EQ(parsed->package, c.package) << label;
    EXPECT_EQ(parsed->target, c.target) << label;
    EXPECT_EQ(parsed->items, c.items) << label;
  }
}

TEST(SplitTarget, ExactlyThreePartsEmptyOnesAllowed) {
  using Parts = std::array<std::string, 3>;
  EXPECT_EQ(splitTarget("web01.app.prod"), (Parts{"web01", "app", "prod"}));
  // Empty names at either end or in the middle are kept as empty strings.
  EXPECT_EQ(splitTarget("S..C"), (Parts{"S", "", "C"}));
  EXPECT_EQ(splitTarget("S.I."), (Parts{"S", "I", ""}));
  EXPECT_EQ(splitTarget(".."), (Parts{"", "", ""}));
  // "..." has three dots and so four parts. It is rejected, like the empty string and the targets
  // with fewer dots.
  for (const char* bad : {"", "web01", "web01.app", "a.b.c.d", "..."}) {
    EXPECT_FALSE(splitTarget(bad)) << bad;
  }
}

TEST(DeploymentPath, ItemsInOrderEachNameAndValueEscapedAsOneUnit) {
  std::array<std::string, 3> target{"web01", "app", "prod"};
  // With no package, the query still carries an empty packageName=, and the items keep their
  // command-line order.
  EXPECT_EQ(deploymentPath("shop", {"shop", "", "web01.app.prod", {"@@PORT@@=8080", "@@L@@="}}, target),
            "deployment/shop/runjob/deploy/web01/app/prod?packageName=&dictionaryItem=@@PORT@@=8080"
            "&dictionaryItem=@@L@@=");
  // Whatever would split a value, end the query or be read as an escape is
  // escaped, and "?"; "=", "/" and the like stay as typed.
  EXPECT_EQ(deploymentPath("shop", {"shop", "r&7+1", "web01.app.prod", {"@@MSG@@=a b#c\xC3\xA9%41+&x=/?"}}, target),
            "deployment/shop/runjob/deploy/web01/app/prod?packageName=r%267%2B1"
            "&dictionaryItem=@@MSG@@=a%20b%23c%C3%A9%2541%2B%26x=/%3F");
  // Each target part is one segment.
  target = {"w/1", "a?b", "p#x"};
  // The project segment is passed in already escaped and is not escaped again. "s%2Fp" stays as
  // given, while a '%' in a query value becomes %25.
  EXPECT_EQ(deploymentPath("s%2Fp", {"s/p", "r&7+1", "w/1.a?b.p#x", {}}, target),
            "deployment/s%2Fp/runjob/deploy/w%2F1/a%3Fb/p%23x?packageName=r%267%2B1");
}

}  // namespace
}  // namespace commands
