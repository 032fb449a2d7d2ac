#include "table/header_format.h"

#include <gtest/gtest.h>

namespace table {
namespace {

TEST(HeaderFormat, FormatsEachLine) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"OS type & Version", "OS TYPE & VERSION"},
      {"Approval group", "APPROVAL GROUP"},
      {"max_size", "MAX SIZE"},
      {"env.name", "ENV NAME"},
      {"Rate 1.5", "RATE 1.5"},
      {"v.2", "V 2"},  // a letter before the dot
      {"1.x", "1 X"},  // a letter after it
      {".5 and 5.", ".5 AND 5."},
      {"a..b", "A  B"},  // the second dot sees the space the first became
      {"1..2", "1 .2"},
      {"._", "."},  // "_" is a space before the dots are looked at
      {"...", "."},
      {"  padded_ ", "PADDED"},
      {"__", " "},  // trims to nothing but was not empty
      {"", ""},
      {"\xC3\xA9tat_civil", "\xC3\x89TAT CIVIL"},
      {"\xE6\x97\xA5.\xE6\x9C\xAC", "\xE6\x97\xA5 \xE6\x9C\xAC"},
  };
  for (const auto& [input, expected] : cases) {
    EXPECT_EQ(formatHeaderLine(input), expected) << testing::PrintToString(input);
  }
}

}  // namespace
}  // namespace table
