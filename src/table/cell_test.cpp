#include "table/cell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "table/line_breaker.h"

namespace table {
namespace {

TEST(Cell, ReflowsAndWrapsAtItsOwnWidth) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
    std::size_t width;
  };
  const std::string word35(35, 'w');
  const std::string word400(400, 'x');
  const Case cases[] = {
      {"", {""}, 0},
      {"12", {"12"}, 2},
      {"No job plans available to show", {"No job plans available to show"}, 30},
      {"No installations available to show for server 'web01'",
       {"No installations available to", "show for server 'web01'"},
       30},
      // A wrapped cell is 30 wide even when its lines are shorter.
      {"abcdefghij abcdefghij abcdefghij", {"abcdefghij abcdefghij", "abcdefghij"}, 30},
      {word35, {word35}, 35},
      {"see " + word35 + " here", {"see", word35, "here"}, 35},
      // Lines are joined and wrapped again at the widest of them.
      {"a\nb\nccc", {"a b", "ccc"}, 3},
      {"alpha\nbeta\ngamma-delta", {"alpha beta", "gamma-delta"}, 11},
      {"aaa bb\ncc\nddddd", {"aaa", "bb cc", "ddddd"}, 6},
      {"abc\n", {"abc", ""}, 3},
      // Lines of one word each that no neighbour fits beside stay as they are.
      {"web01.example.org\nweb01-backup.example.org\nweb01",
       {"web01.example.org", "web01-backup.example.org", "web01"},
       24},
      {"\n", {"", ""}, 0},
      // Runs of spaces make empty words, which are kept.
      {"a  b", {"a  b"}, 4},
      {"one  two   three four five six seven", {"one  two   three four five six", "seven"}, 30},
      // A line may overflow when the alternative is a nearly empty line under a huge word.
      {"a " + word400 + " b", {"a " + word400, "b"}, 402},
      // Display widths, not bytes: wide, combining and coloured text.
      {"\xE6\x97\xA5\xE6\x9C\xAC \xE8\xAA\x9E", {"\xE6\x97\xA5\xE6\x9C\xAC \xE8\xAA\x9E"}, 7},
      {"\xC3\x9C"
       "berpr\xC3\xBC"
       "fung der \xC3\x84nderungen f\xC3\xBCr alle Server",
       {"\xC3\x9C"
        "berpr\xC3\xBC"
        "fung der \xC3\x84nderungen f\xC3\xBCr",
        "alle Server"},
       30},
      // A spacing mark after a space joins it into one cluster: the words are wider than the line.
      {"a \xE0\xA4\x83"
       "b",
       {"a",
        "\xE0\xA4\x83"
        "b"},
       3},
      {"\x1b[1mbold\x1b[0m text", {"\x1b[1mbold\x1b[0m text"}, 9},
      {"\x1b[31mred\x1b[0m\ne\xCC\x81t\xC3\xA9", {"\x1b[31mred\x1b[0m", "e\xCC\x81t\xC3\xA9"}, 3},
  };
  text::Meter meter(text::WidthMode::kNormal);
  for (const Case& c : cases) {
    LineStore store;
    store.add("earlier cell", 12);
    const CellLayout layout = layoutCell(c.text, meter, store);
    std::vector<std::string> lines;
    if (layout.firstLine == CellLayout::kTextItself) {
      EXPECT_EQ(layout.lineCount, 1u);
      EXPECT_EQ(store.size(), 1u);
      lines.push_back(c.text);
    } else {
      EXPECT_EQ(layout.firstLine, 1u);
      EXPECT_EQ(store.size(), 1 + layout.lineCount);
      for (std::size_t k = 1; k < store.size(); ++k) {
        lines.emplace_back(store.text(k));
        EXPECT_EQ(store.width(k), text::displayWidth(store.text(k), text::WidthMode::kNormal));
      }
    }
    EXPECT_EQ(lines, c.lines) << testing::PrintToString(c.text);
    EXPECT_EQ(layout.width, c.width) << testing::PrintToString(c.text);
  }
}

// The layout step by step, without the shortcuts layoutCell takes for texts that need no wrapping.
std::pair<std::vector<std::string>, std::size_t> referenceLayout(const std::string& text, text::WidthMode mode) {
  std::size_t widest = 0;
  std::vector<std::string> words{""};
  std::size_t lineStart = 0;
  for (std::size_t pos = 0; pos <= text.size(); ++pos) {
    if (pos == text.size() || text[pos] == '\n') {
      widest = std::max(widest, text::displayWidth(text.substr(lineStart, pos - lineStart), mode));
      lineStart = pos + 1;
    }
    if (pos == text.size()) break;
    if (text[pos] == '\n' || text[pos] == ' ') {
      words.emplace_back();
    } else {
      words.back() += text[pos];
    }
  }
  const std::size_t limit = std::min(widest, kWrapLimit);
  std::vector<std::size_t> widths;
  for (const std::string& word : words) widths.push_back(text::displayWidth(word, mode));
  std::vector<std::size_t> starts = breakLines(widths, limit);
  starts.push_back(words.size());
  std::vector<std::string> lines;
  std::size_t width = limit;
  for (std::size_t k = 0; k + 1 < starts.size(); ++k) {
    std::string line;
    for (std::size_t w = starts[k]; w < starts[k + 1]; ++w) line += (w > starts[k] ? " " : "") + words[w];
    width = std::max(width, text::displayWidth(line, mode));
    lines.push_back(line);
  }
  return {lines, width};
}

// Marks after a space and prepended characters before one join it into a grapheme cluster;
// such texts must not take the shortcut for a line that fits.
TEST(Cell, ShortcutsMatchTheStepByStepLayout) {
  const std::string_view pieces[] = {
      "a",        "bc",           " ",        " ",
      "\n",       "\xE6\x97\xA5", "\xCC\x81", "\xE0\xA4\x83",
      "\xD8\x80", "\xE2\x80\x8D", "\x1b[1m",  "abcdefghijklm",
      "\xFF",
  };
  std::mt19937 random(11);
  std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1);
  std::uniform_int_distribution<int> count(0, 16);
  text::Meter meter(text::WidthMode::kNormal);
  for (int round = 0; round < 3000; ++round) {
    std::string cellText;
    for (int k = count(random); k > 0; --k) cellText += pieces[piece(random)];
    LineStore store;
    const CellLayout layout = layoutCell(cellText, meter, store);
    std::vector<std::string> lines;
    if (layout.firstLine == CellLayout::kTextItself) {
      lines.push_back(cellText);
    } else {
      for (std::size_t k = 0; k < layout.lineCount; ++k) lines.emplace_back(store.text(layout.firstLine + k));
    }
    const auto [expectedLines, expectedWidth] = referenceLayout(cellText, text::WidthMode::kNormal);
    ASSERT_EQ(lines, expectedLines) << testing::PrintToString(cellText);
    ASSERT_EQ(layout.width, expectedWidth) << testing::PrintToString(cellText);
  }
}

}  // namespace
}  // namespace table
