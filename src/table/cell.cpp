#include "table/cell.h"

#include <algorithm>

#include "table/line_breaker.h"
#include "text/colour_sequence.h"

namespace table {

namespace {

// The widths of a text's raw lines, in two figures: the widest line, and the narrowest that
// two neighbouring lines with one space between them would be (none for a single line).
struct RawLines {
  std::size_t widest = 0;
  std::size_t tightestPair = static_cast<std::size_t>(-1);
};

RawLines measureRawLines(std::string_view text, text::Meter& meter) {
  RawLines measured;
  std::size_t previous = 0;
  for (std::size_t begin = 0;;) {
    const std::size_t end = text.find('\n', begin);
    const std::size_t width = meter.width(text.substr(begin, end - begin));
    measured.widest = std::max(measured.widest, width);
    if (begin > 0) measured.tightestPair = std::min(measured.tightestPair, previous + 1 + width);
    if (end == std::string_view::npos) return measured;
    previous = width;
    begin = end + 1;
  }
}

// Byte offsets where each word starts, plus one past the end, for text split at every space.
std::vector<std::size_t> wordBoundaries(std::string_view paragraph) {
  std::vector<std::size_t> starts{0};
  for (std::size_t pos = paragraph.find(' '); pos != std::string_view::npos; pos = paragraph.find(' ', pos + 1)) {
    starts.push_back(pos + 1);
  }
  starts.push_back(paragraph.size() + 1);
  return starts;
}

// Whether words split at the spaces measure, with one cell per space, exactly as the whole
// text does. Only a mark after a space or a prepended character before one can join it into a
// grapheme cluster, and none of those is ASCII. Colour sequences are not measured, so it is
// what stands next to a space once they are gone that counts.
bool spacesStandAlone(std::string_view text) {
  std::string withoutColour;
  if (text::stripColourSequences(text, withoutColour)) text = withoutColour;
  const auto isAsciiAt = [&](std::size_t pos) { return static_cast<unsigned char>(text[pos]) < 0x80; };
  for (std::size_t pos = text.find(' '); pos != std::string_view::npos; pos = text.find(' ', pos + 1)) {
    if ((pos > 0 && !isAsciiAt(pos - 1)) || (pos + 1 < text.size() && !isAsciiAt(pos + 1))) return false;
  }
  return true;
}

// Stores each raw line of `text` as a display line of its own.
CellLayout stackLines(std::string_view text, std::size_t widest, text::Meter& meter, LineStore& lines) {
  CellLayout layout{widest, lines.size(), 0};
  for (std::size_t begin = 0;;) {
    const std::size_t end = text.find('\n', begin);
    const std::string_view line = text.substr(begin, end - begin);
    lines.add(line, meter.width(line));
    ++layout.lineCount;
    if (end == std::string_view::npos) return layout;
    begin = end + 1;
  }
}

}  // namespace

CellLayout layoutCell(std::string_view text, text::Meter& meter, LineStore& lines) {
  const RawLines raw = measureRawLines(text, meter);
  const std::size_t widest = raw.widest;
  const std::size_t limit = std::min(widest, kWrapLimit);
  const bool oneLine = text.find('\n') == std::string_view::npos;
  const bool spaced = text.find(' ') != std::string_view::npos;

  // A single line is its own only display line when it is one word, or when it fits and its
  // words add up to its width. Its width is then the cell's.
  if (oneLine && (!spaced || (widest <= kWrapLimit && spacesStandAlone(text)))) {
    return CellLayout{widest, CellLayout::kTextItself, 1};
  }

  // Lines without spaces, each fitting, where no two neighbours fit on one line together (a
  // list of names, one per line): every line is a word that must stand alone, and the breaker
  // would keep them as they are. Joining two into a line wider than the limit would cost more
  // than all the short lines of a cell up to 30 wide could save.
  if (!oneLine && !spaced && widest <= kWrapLimit && raw.tightestPair > widest) {
    return stackLines(text, widest, meter, lines);
  }

  std::string paragraph(text);
  std::replace(paragraph.begin(), paragraph.end(), '\n', ' ');
  const std::vector<std::size_t> bounds = wordBoundaries(paragraph);
  const std::size_t wordCount = bounds.size() - 1;
  std::vector<std::size_t> widths(wordCount);
  for (std::size_t k = 0; k < wordCount; ++k) {
    widths[k] = meter.width(std::string_view(paragraph).substr(bounds[k], bounds[k + 1] - 1 - bounds[k]));
  }

  // Words are separated by single spaces, so a line of words k..m-1 is one slice of the paragraph.
  std::vector<std::size_t> starts = breakLines(widths, limit);
  // A text without line breaks that stays on one display line is that line itself, and its
  // width (never below the limit it set) is the width of the cell.
  if (starts.size() == 1 && oneLine) {
    return CellLayout{widest, CellLayout::kTextItself, 1};
  }

  starts.push_back(wordCount);
  CellLayout layout{limit, lines.size(), starts.size() - 1};
  for (std::size_t k = 0; k < layout.lineCount; ++k) {
    const std::size_t begin = bounds[starts[k]];
    const std::size_t end = bounds[starts[k + 1]] - 1;
    const std::string_view line = std::string_view(paragraph).substr(begin, end - begin);
    const std::size_t width = meter.width(line);
    layout.width = std::max(layout.width, width);
    lines.add(line, width);
  }
  return layout;
}

}  // namespace table
