/*
 * ASCII-only case folding: only A to Z change, and every other byte, non-ASCII ones included,
 * compares as it is.
 */
#include "http/ascii.h"

namespace http {

namespace {

char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string asciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = fold(c);
  return out;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  // Texts of different lengths never match.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

}  // namespace http
