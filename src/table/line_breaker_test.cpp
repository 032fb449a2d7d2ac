#include "table/line_breaker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>

namespace table {
namespace {

// The breaker as first described: every break j is tried for every i.
std::vector<std::size_t> referenceBreakLines(const std::vector<std::size_t>& widths, std::size_t limit) {
  const std::size_t n = widths.size();
  if (n == 0) return {0};
  for (const std::size_t w : widths) limit = std::max(limit, w);
  const auto lineWidth = [&](std::size_t i, std::size_t j) {
    std::size_t width = j - i - 1;
    for (std::size_t k = i; k < j; ++k) width += widths[k];
    return width;
  };
  std::vector<std::uint64_t> best(n + 1, 0);
  std::vector<std::size_t> next(n + 1, n);
  for (std::size_t i = n; i-- > 0;) {
    if (lineWidth(i, n) <= limit) continue;
    std::uint64_t least = std::numeric_limits<std::uint64_t>::max();
    for (std::size_t j = i + 1; j < n; ++j) {
      const std::size_t width = lineWidth(i, j);
      const std::int64_t slack = static_cast<std::int64_t>(limit) - static_cast<std::int64_t>(width);
      std::uint64_t cost = static_cast<std::uint64_t>(slack * slack) + best[j];
      if (width > limit) cost += 100000;
      if (cost < least) {
        least = cost;
        next[i] = j;
      }
    }
    best[i] = least;
  }
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < n; i = next[i]) starts.push_back(i);
  return starts;
}

bool hasOverflowingLine(const std::vector<std::size_t>& widths, std::size_t limit,
                        const std::vector<std::size_t>& starts) {
  for (const std::size_t w : widths) limit = std::max(limit, w);
  for (std::size_t k = 0; k < starts.size(); ++k) {
    const std::size_t end = k + 1 < starts.size() ? starts[k + 1] : widths.size();
    std::size_t width = end - starts[k] - 1;
    for (std::size_t i = starts[k]; i < end; ++i) width += widths[i];
    if (width > limit) return true;
  }
  return false;
}

TEST(LineBreaker, FixedCases) {
  struct Case {
    std::vector<std::size_t> widths;
    std::size_t limit;
    std::vector<std::size_t> starts;
  };
  const Case cases[] = {
      {{}, 30, {0}},
      {{0}, 0, {0}},
      {{0, 0}, 0, {0, 1}},  // an empty line and its gap do not fit in 0
      {{2, 3, 4}, 30, {0}},
      {{35}, 30, {0}},                // a wide word raises the limit instead of breaking
      {{3, 2, 2, 5}, 6, {0, 1, 3}},   // "aaa|bb cc|ddddd" beats greedy "aaa bb|cc|ddddd"
      {{1, 400, 1}, 30, {0, 2}},      // one overflowing line beats a nearly empty one
      {{1, 40, 1}, 30, {0, 1, 2}},    // ... but not when the limit is small
      {{1, 900, 1, 900}, 0, {0, 3}},  // the second overflowing break is the cheapest
  };
  for (const Case& c : cases) {
    EXPECT_EQ(breakLines(c.widths, c.limit), c.starts) << testing::PrintToString(c.widths);
    EXPECT_EQ(referenceBreakLines(c.widths, c.limit), c.starts) << testing::PrintToString(c.widths);
  }
}

// The pruned search must pick exactly the breaks of the full search, ties included. Small
// limits and widths make ties common; a few huge words among small ones make overflowing
// lines the optimum, sometimes several words past the limit.
TEST(LineBreaker, MatchesFullSearchOnRandomParagraphs) {
  std::mt19937 random(20240601);
  const auto uniform = [&](std::size_t low, std::size_t high) {
    return std::uniform_int_distribution<std::size_t>(low, high)(random);
  };
  int overflowing = 0;
  for (int round = 0; round < 6000; ++round) {
    const std::size_t smallWidth = uniform(0, 12);
    const std::size_t hugeWidth = uniform(30, 900);
    const bool withHugeWords = round % 2 == 0;
    std::vector<std::size_t> widths(uniform(1, 50));
    for (std::size_t& w : widths) {
      w = withHugeWords && uniform(0, 99) < 15 ? uniform(hugeWidth / 2, hugeWidth) : uniform(0, smallWidth);
    }
    const std::size_t limit = uniform(0, 30);
    const std::vector<std::size_t> expected = referenceBreakLines(widths, limit);
    ASSERT_EQ(breakLines(widths, limit), expected) << "limit " << limit << " widths " << testing::PrintToString(widths);
    if (hasOverflowingLine(widths, limit, expected)) ++overflowing;
  }
  // The pruning of overflowing lines must have been exercised, not only the fitting case.
  EXPECT_GT(overflowing, 100);
}

}  // namespace
}  // namespace table
