#include "commands/notice.h"

#include <gtest/gtest.h>

namespace commands {
namespace {

TEST(FramedNotice, BoxesTheTextInAsterisks) {
  EXPECT_EQ(framedNotice(" Successfully logged out from Plexaro. "),
            "*****************************************\n"
            "* Successfully logged out from Plexaro. *\n"
            "*****************************************\n"
            "\n");
}

TEST(FramedNotice, CountsCodePointsAndInvalidBytesAsOne) {
  // "é" is two bytes but one code point; a stray 0xFF byte counts one.
  EXPECT_EQ(framedNotice(" \xC3\xA9 "), "*****\n* \xC3\xA9 *\n*****\n\n");
  EXPECT_EQ(framedNotice(" \xFF "), "*****\n* \xFF *\n*****\n\n");
  // A lone lead byte followed by ASCII: two code points.
  EXPECT_EQ(framedNotice("\xE2"
                         "a"),
            "****\n*\xE2"
            "a*\n****\n\n");
}

TEST(FramedNotice, WarningIsNinetyWide) {
  std::string box =
      framedNotice(" WARNING: No login session found. Please, perform a login before requesting any action. ");
  EXPECT_EQ(box.substr(0, box.find('\n')), std::string(90, '*'));
}

}  // namespace
}  // namespace commands
