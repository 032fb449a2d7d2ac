/*
 * Checks GraphemeSegmenter against the Unicode GraphemeBreakTest data file and on empty text. One
 * segmenter is reused across texts, as Meter does.
 */
#include "text/grapheme_segmenter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/utf8.h"

namespace text {
namespace {

// Collects each offset next() returns after start(): a text of n clusters gives n increasing ends,
// the last equal to text.size().
std::vector<std::size_t> clusterEnds(GraphemeSegmenter& segmenter, std::string_view text) {
  std::vector<std::size_t> ends;
  segmenter.start(text);
  for (std::size_t end = segmenter.next(); end != GraphemeSegmenter::npos; end = segmenter.next()) {
    ends.push_back(end);
  }
  return ends;
}

// Each test line reads like "÷ 0020 × 0308 ÷ 000D ÷	# comment": "÷" marks a boundary.
TEST(GraphemeSegmenter, PassesUnicodeGraphemeBreakTest) {
  const char* path = "/usr/share/unicode/auxiliary/GraphemeBreakTest.txt";
  std::ifstream file(path);
  if (!file) GTEST_SKIP() << path << " is not installed (Debian package unicode-data)";

  GraphemeSegmenter segmenter;
  std::string line;
  int lineNumber = 0;
  int checked = 0;
  while (std::getline(file, line)) {
    ++lineNumber;
    line = line.substr(0, line.find('#'));
    std::istringstream tokens(line);
    std::string token;
    std::string text;
    std::vector<std::size_t> expected;
    while (tokens >> token) {
      // The boundary mark records the current byte length, except the leading one at offset 0,
      // since ends never include 0; the no-break mark is skipped, and any other token is a hex
      // code point. "÷ 0020 × 0308 ÷" builds three bytes and expects {3}.
      if (token == "\xC3\xB7") {
        if (!text.empty()) expected.push_back(text.size());
      } else if (token != "\xC3\x97") {
        base::appendUtf8(text, static_cast<char32_t>(std::stoul(token, nullptr, 16)));
      }
    }
    // A line that held only a comment leaves text empty and checks nothing.
    if (text.empty()) continue;
    EXPECT_EQ(clusterEnds(segmenter, text), expected) << path << ":" << lineNumber;
    ++checked;
  }
  EXPECT_GT(checked, 0) << "no test lines found in " << path;
}

TEST(GraphemeSegmenter, EmptyTextHasNoClusters) {
  GraphemeSegmenter segmenter;
  EXPECT_TRUE(clusterEnds(segmenter, "").empty());
  // The non-empty text between two empty ones shows that start() resets the position, so an
  // earlier text leaves no end behind.
  EXPECT_EQ(clusterEnds(segmenter, "ab"), (std::vector<std::size_t>{1, 2}));
  EXPECT_TRUE(clusterEnds(segmenter, "").empty());
}

}  // namespace
}  // namespace text
