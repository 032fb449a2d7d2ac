#include "text/colour_sequence.h"

namespace text {

namespace {

constexpr char kEscape = '\x1b';

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::size_t colourSequenceLength(std::string_view text, std::size_t pos) {
  if (text.substr(pos, 2) != "\x1b[") return 0;
  std::size_t i = pos + 2;
  // Groups of one to three digits separated by ';'. A fourth digit can never be followed by
  // a valid continuation, so reading greedily decides the same as any backtracking match.
  bool expectGroup = i < text.size() && isDigit(text[i]);
  while (expectGroup) {
    std::size_t digits = 0;
    while (i < text.size() && isDigit(text[i]) && digits < 3) {
      ++i;
      ++digits;
    }
    if (digits == 0) return 0;
    expectGroup = i < text.size() && text[i] == ';';
    if (expectGroup) ++i;
  }
  if (i < text.size() && (text[i] == 'm' || text[i] == 'K' || text[i] == '|')) return i + 1 - pos;
  return 0;
}

bool stripColourSequences(std::string_view text, std::string& out) {
  std::size_t pos = text.find(kEscape);
  std::size_t length = 0;
  while (pos != std::string_view::npos && (length = colourSequenceLength(text, pos)) == 0) {
    pos = text.find(kEscape, pos + 1);
  }
  if (pos == std::string_view::npos) return false;

  out.assign(text.substr(0, pos));
  std::size_t copied = pos + length;
  pos = text.find(kEscape, copied);
  while (pos != std::string_view::npos) {
    length = colourSequenceLength(text, pos);
    if (length > 0) {
      out.append(text.substr(copied, pos - copied));
      copied = pos + length;
      pos = text.find(kEscape, copied);
    } else {
      pos = text.find(kEscape, pos + 1);
    }
  }
  out.append(text.substr(copied));
  return true;
}

}  // namespace text
