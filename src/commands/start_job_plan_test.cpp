/*
 * Checks isJobPlanId against a table of texts: the 32-bit bounds and one past each, signs, leading
 * zeros, and texts with spaces, other bases, separators or non-ASCII digits, all of which must
 * fail.
 */
#include "commands/start_job_plan.h"

#include <gtest/gtest.h>

namespace commands {
namespace {

TEST(IsJobPlanId, SignedDecimalThatFitsThirtyTwoBits) {
  const struct {
    const char* text;
    bool ok;
  } cases[] = {
      {"0", true},
      {"12", true},
      {"+12", true},
      {"0012", true},
      {"007", true},
      {"2147483647", true},
      {"-2147483648", true},
      {"00000000000000000000002147483647", true},
      {"2147483648", false},
      {"-2147483649", false},
      {"99999999999999999999", false},
      {"", false},
      {"-", false},
      {"+", false},
      {"12a", false},
      {"1_000", false},
      {"0x1F", false},
      {" 12", false},
      {"12 ", false},
      {"+-1", false},
      {"--1", false},
      {"١٢", false},
  };
  // The text is streamed with each check, so a failing case names itself.
  for (const auto& c : cases) EXPECT_EQ(isJobPlanId(c.text), c.ok) << '"' << c.text << '"';
}

}  // namespace
}  // namespace commands
