#include "table/line_store.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace table {
namespace {

// Lines stay readable as the store fills block after block, also lines larger than a block,
// empty ones, and after the store has been moved.
TEST(LineStore, KeepsEveryLineAcrossBlocks) {
  std::vector<std::string> added;
  LineStore store;
  for (std::size_t k = 0; k < 20000; ++k) {
    std::string line = k % 5000 == 4999 ? std::string(100000 + k, 'x')
                       : k % 7 == 0     ? std::string()
                                        : "line " + std::to_string(k) + std::string(k % 40, '.');
    store.add(line, k);
    added.push_back(std::move(line));
  }
  const LineStore moved = std::move(store);
  ASSERT_EQ(moved.size(), added.size());
  for (std::size_t k = 0; k < added.size(); ++k) {
    ASSERT_EQ(moved.text(k), added[k]) << k;
    ASSERT_EQ(moved.width(k), k);
  }
}

TEST(LineStore, CountsBytesBeyondWidth) {
  LineStore store;
  store.add("plain", 5);
  store.add("\xE6\x97\xA5\xE6\x9C\xAC", 4);  // two wide characters: 6 bytes, 4 cells
  store.add("\x1b[1mbold\x1b[0m", 4);        // colour sequences take no cells
  store.add("", 0);
  EXPECT_EQ(store.bytesBeyondWidth(), 2u + 8u);
}

}  // namespace
}  // namespace table
