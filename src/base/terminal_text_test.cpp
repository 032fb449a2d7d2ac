#include "base/terminal_text.h"

#include <gtest/gtest.h>

namespace base {
namespace {

constexpr std::string_view kR = "\xEF\xBF\xBD";  // U+FFFD

TEST(TerminalText, ControlsAndIllFormedBytesShowAsReplacement) {
  const struct {
    std::string text;
    std::string want;
  } cases[] = {
      {"plain text, 7 + 1", "plain text, 7 + 1"},
      {"Gen\xC3\xA8ve \xE6\x9D\xB1\xE4\xBA\xAC \xF0\x9F\x98\x80",
       "Gen\xC3\xA8ve \xE6\x9D\xB1\xE4\xBA\xAC \xF0\x9F\x98\x80"},
      {"7\rJob plan 7 started", "7" + std::string(kR) + "Job plan 7 started"},
      {"a\nb\tc", "a" + std::string(kR) + "b" + std::string(kR) + "c"},
      {std::string("\0\x1b[2J\x7f", 6), std::string(kR) + std::string(kR) + "[2J" + std::string(kR)},
      // C1 controls: U+0085, U+009B (a one-byte CSI), U+009F; U+00A0 is no control.
      {"\xC2\x85\xC2\x9B"
       "2J\xC2\x9F\xC2\xA0",
       std::string(kR) + std::string(kR) + "2J" + std::string(kR) + "\xC2\xA0"},
      // Bidirectional embedding, override and isolate controls, and their
      // neighbours that are none.
      {"\xE2\x80\xA9\xE2\x80\xAA\xE2\x80\xAE\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xA6\xE2\x81\xA9\xE2\x81\xAA",
       "\xE2\x80\xA9" + std::string(kR) + std::string(kR) + "\xE2\x80\xAF\xE2\x81\xA5" + std::string(kR) +
           std::string(kR) + "\xE2\x81\xAA"},
      // Ill-formed: a stray continuation byte, a lone lead byte, an overlong
      // form of "/", a surrogate, a cut sequence at the end.
      {"a\x80"
       "b\xFF"
       "c\xC0\xAF"
       "d\xED\xA0\x80"
       "e\xE6\x9D",
       "a" + std::string(kR) + "b" + std::string(kR) + "c" + std::string(kR) + std::string(kR) + "d" + std::string(kR) +
           std::string(kR) + std::string(kR) + "e" + std::string(kR) + std::string(kR)},
  };
  for (const auto& c : cases) EXPECT_EQ(printableText(c.text), c.want) << c.text;
}

}  // namespace
}  // namespace base
