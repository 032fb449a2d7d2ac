// A text's width is the sum over its grapheme clusters; a cluster is as wide as its first
// code point of nonzero width.
#include <optional>

#include "base/utf8.h"
#include "text/code_point_width.h"
#include "text/colour_sequence.h"
#include "text/meter.h"
#include "text/width.h"

namespace text {

namespace {

// In ASCII every character is a cluster of its own (CR LF is one, but both count 0), so the
// width is the number of printable characters.
std::size_t asciiWidth(std::string_view text) {
  std::size_t width = 0;
  for (const char c : text) {
    if (c >= 0x20 && c < 0x7F) ++width;
  }
  return width;
}

// Below U+0300 no code point joins a neighbour in a grapheme cluster (only
// CR LF make one, and both count 0), so a text of such code points, as the
// Latin alphabets' are, is as wide as the sum of its code points: no
// segmenter needed. Empty when the text holds a code point above.
std::optional<std::size_t> widthBelowCombiningMarks(std::string_view text, WidthMode mode) {
  std::size_t width = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const base::DecodedCodePoint cp = base::decodeUtf8(text, pos);
    if (cp.value >= 0x300) return std::nullopt;
    width += static_cast<std::size_t>(codePointWidth(cp.value, mode));
    pos += cp.length;
  }
  return width;
}

std::size_t clusterWidth(std::string_view cluster, WidthMode mode) {
  for (std::size_t pos = 0; pos < cluster.size();) {
    const base::DecodedCodePoint cp = base::decodeUtf8(cluster, pos);
    const int width = codePointWidth(cp.value, mode);
    if (width != 0) return static_cast<std::size_t>(width);
    pos += cp.length;
  }
  return 0;
}

}  // namespace

std::size_t Meter::width(std::string_view text) {
  if (stripColourSequences(text, withoutColour_)) text = withoutColour_;
  if (base::isAscii(text)) return asciiWidth(text);
  // Ill-formed bytes are measured as the U+FFFD a terminal shows for each of them.
  if (base::replaceIllFormed(text, wellFormed_)) text = wellFormed_;
  if (const std::optional<std::size_t> width = widthBelowCombiningMarks(text, mode_)) return *width;
  return clusterWidths(text);
}

std::size_t Meter::clusterWidths(std::string_view text) {
  std::size_t width = 0;
  std::size_t begin = 0;
  segmenter_.start(text);
  for (std::size_t end = segmenter_.next(); end != GraphemeSegmenter::npos; end = segmenter_.next()) {
    width += clusterWidth(text.substr(begin, end - begin), mode_);
    begin = end;
  }
  return width;
}

std::size_t displayWidth(std::string_view text, WidthMode mode) {
  if (base::isAscii(text) && text.find('\x1b') == std::string_view::npos) return asciiWidth(text);
  Meter meter(mode);
  return meter.width(text);
}

}  // namespace text
