#include "table/line_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// Truncating keeps the lines before the cut and their count of bytes beyond width, also when
// the lines cut away filled a block and began another; later lines take the room again.
TEST(LineStore, TruncateKeepsEarlierLines) {
  LineStore store;
  store.add("kept", 4);
  store.add("\xE6\x97\xA5", 2);  // one wide character: 3 bytes, 2 cells
  for (int round = 0; round < 3; ++round) {
    for (int k = 0; k < 3000; ++k) store.add(std::string(40, 'a' + round), 30);  // past one block
    store.truncate(2);
    ASSERT_EQ(store.size(), 2u);
    EXPECT_EQ(store.text(0), "kept");
    EXPECT_EQ(store.text(1), "\xE6\x97\xA5");
    EXPECT_EQ(store.bytesBeyondWidth(), 1u);
  }
  store.add("next", 4);
  EXPECT_EQ(store.text(2), "next");
  EXPECT_EQ(store.text(0), "kept");
}

}  // namespace
}  // namespace table
