#include "table/line_breaker.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace table {

namespace {

using Cost = std::uint64_t;

constexpr Cost kOverflowPenalty = 100000;

Cost square(std::size_t x) { return static_cast<Cost>(x) * static_cast<Cost>(x); }

}  // namespace

// The optimum is found backwards: best[i] is the least cost of setting words i..n-1, and
// next[i] the first word of the line after the one that starts at word i. A direct search
// tries every break j in i+1..n-1 for every i, which is quadratic. The search below stops
// early and provably finds the same j (also on ties, which go to the smallest j).
//
// Let width(i,j) be the width of a line of words i..j-1, L the limit. Every word fits on its
// own (L is at least the widest word), and width grows by at least 1 per word, so the breaks
// j = i+1..J that fit come first, J >= i+1, and all later ones overflow by e = width(i,j) - L.
// Every fitting break is tried. An overflowing break j costs e² + 100000 + best[j], and:
//
// (1) best[j] >= 0, so once e² + 100000 >= the least cost found so far, neither j nor any
//     later break (whose e is larger) can be strictly cheaper, and a tie goes to the earlier.
//
// (2) The words J..j-1 can be set as fitting lines greedily, m lines of at most L² each,
//     followed by the best setting from j; so best[J] <= m·L² + best[j], and the fitting
//     break J costs at most L² + best[J]. Greedy lines satisfy a_k + 1 + a_(k+1) > L, hence
//     T = width(J,j) >= (m-1)·L/2, i.e. m·L² <= L² + 2·L·T (for L = 0 all those lines cost 0).
//     So break j costs at least cost(J) + e² + 100000 - 2·L² - 2·L·T. Once that bound is
//     >= 0, J beats j or ties earlier. Adding a word of width w raises e and T by d = w + 1:
//     the left side grows by 2·e·d + d², the right by 2·L·d, so once e >= L the condition
//     stays true for every later j and the search can stop.
//
// With the usual limit of 30, (2) stops the search by the time a line is twice the limit
// wide, so the work per word is bounded by the number of words in about 2·L cells.
std::vector<std::size_t> breakLines(std::span<const std::size_t> wordWidths, std::size_t limit) {
  const std::size_t n = wordWidths.size();
  if (n == 0) return {0};
  limit = std::max(limit, *std::max_element(wordWidths.begin(), wordWidths.end()));

  // offset[k] = sum of (width + 1) over words before k, so width(i,j) = offset[j] - offset[i] - 1.
  std::vector<std::size_t> offset(n + 1, 0);
  for (std::size_t k = 0; k < n; ++k) offset[k + 1] = offset[k] + wordWidths[k] + 1;
  const auto lineWidth = [&](std::size_t i, std::size_t j) { return offset[j] - offset[i] - 1; };

  std::vector<Cost> best(n, 0);
  std::vector<std::size_t> next(n, n);
  for (std::size_t i = n; i-- > 0;) {
    if (lineWidth(i, n) <= limit) continue;  // the last line: cost 0, next = n
    Cost least = std::numeric_limits<Cost>::max();
    std::size_t leastBreak = i + 1;
    std::size_t lastFitWidth = 0;
    for (std::size_t j = i + 1; j < n; ++j) {
      const std::size_t width = lineWidth(i, j);
      Cost cost;
      if (width <= limit) {
        lastFitWidth = width;
        cost = square(limit - width) + best[j];
      } else {
        const std::size_t excess = width - limit;
        const Cost lowerBound = square(excess) + kOverflowPenalty;
        if (lowerBound >= least) break;  // (1)
        const std::size_t beyondLastFit = width - lastFitWidth - 1;
        if (excess >= limit && lowerBound >= 2 * square(limit) + 2 * static_cast<Cost>(limit) * beyondLastFit) {
          break;  // (2)
        }
        cost = lowerBound + best[j];
      }
      if (cost < least) {
        least = cost;
        leastBreak = j;
      }
    }
    best[i] = least;
    next[i] = leastBreak;
  }

  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < n; i = next[i]) starts.push_back(i);
  return starts;
}

}  // namespace table
