#include <gtest/gtest.h>
#include <stdlib.h>

#include "text/width.h"

namespace text {
namespace {

constexpr WidthMode N = WidthMode::kNormal;
constexpr WidthMode E = WidthMode::kEastAsian;

TEST(WidthMode, FromOverrideAndLocale) {
  struct Case {
    const char* override;
    const char* lcAll;
    const char* lcCtype;
    const char* lang;
    WidthMode expected;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, nullptr, N},
      {"", "", "", "", N},
      // The override wins over any locale when it is set and not empty.
      {"1", "C", nullptr, nullptr, E},
      {"0", "ja_JP.eucJP", nullptr, nullptr, N},
      {"yes", nullptr, nullptr, "ja_JP.UTF-8", N},
      {"", "ja_JP.eucJP", nullptr, nullptr, E},
      // The first non-empty of LC_ALL, LC_CTYPE, LANG decides.
      {nullptr, "", "ja_JP.UTF-8", "C", E},
      {nullptr, "C", "ja_JP.UTF-8", "ja_JP.UTF-8", N},
      {nullptr, nullptr, nullptr, "ko_KR.utf8", E},
      // C and POSIX.
      {nullptr, "POSIX", nullptr, nullptr, N},
      {nullptr, "C.UTF-8", nullptr, nullptr, N},
      {nullptr, "C-anything", nullptr, nullptr, N},
      // UTF-8 is East Asian only for Chinese, Japanese and Korean.
      {nullptr, "en_US.UTF-8", nullptr, nullptr, N},
      {nullptr, "zh_CN.UTF-8", nullptr, nullptr, E},
      {nullptr, "ja.utf8", nullptr, nullptr, E},
      {nullptr, "de_DE.utf8@euro", nullptr, nullptr, N},
      // Multi-byte CJK sets are East Asian in any language.
      {nullptr, "en_US.eucJP", nullptr, nullptr, E},
      {nullptr, "jpn_JP.SJIS", nullptr, nullptr, E},
      {nullptr, "zh_TW.Big5", nullptr, nullptr, E},
      {nullptr, "zh_CN.GB2312", nullptr, nullptr, E},
      {nullptr, "ja_JP.eucJP@modifier", nullptr, nullptr, E},
      {nullptr, "ja_JP.UTF-8@cjk_narrow", nullptr, nullptr, N},
      {nullptr, "ja_JP.eucJP@cjk_narrow", nullptr, nullptr, N},
      // Unlisted sets count one byte.
      {nullptr, "zh_CN.GB18030", nullptr, nullptr, N},
      {nullptr, "de_DE.ISO-8859-1", nullptr, nullptr, N},
      // Without the language_TERRITORY.set form the whole locale is the set.
      {nullptr, "sjis", nullptr, nullptr, E},
      {nullptr, "EUCJP", nullptr, nullptr, E},
      {nullptr, "utf8", nullptr, nullptr, N},
      {nullptr, "ja_JP", nullptr, nullptr, N},
      {nullptr, "ja_JP.", nullptr, nullptr, N},
      {nullptr, "JA_JP.eucJP", nullptr, nullptr, N},
      {nullptr, "ja_jp.eucJP", nullptr, nullptr, N},
      {nullptr, "japan.eucJP", nullptr, nullptr, N},
  };
  const auto show = [](const char* s) { return s == nullptr ? std::string("(unset)") : '"' + std::string(s) + '"'; };
  for (const Case& c : cases) {
    EXPECT_EQ(widthModeFor(c.override, c.lcAll, c.lcCtype, c.lang), c.expected)
        << show(c.override) << " " << show(c.lcAll) << " " << show(c.lcCtype) << " " << show(c.lang);
  }
}

TEST(WidthMode, ReadsTheNamedOverrideVariable) {
  ASSERT_EQ(setenv("PX_TEXT_TEST_WIDTH", "1", 1), 0);
  EXPECT_EQ(widthModeFromEnvironment("PX_TEXT_TEST_WIDTH"), E);
  ASSERT_EQ(setenv("PX_TEXT_TEST_WIDTH", "0", 1), 0);
  EXPECT_EQ(widthModeFromEnvironment("PX_TEXT_TEST_WIDTH"), N);
  unsetenv("PX_TEXT_TEST_WIDTH");
}

}  // namespace
}  // namespace text
