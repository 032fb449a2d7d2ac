/*
 * Table-driven tests of parseInteger and parseBoolean: each case's text is parsed, the result is
 * turned into one string by outcome(), and that string is compared with the expected value or the
 * full error message. The integer cases cover empty versus blank text, signs, leading zeros,
 * rejected hex and decimal forms, the 32- and 16-bit edges, and values far past 64 bits. They also
 * check that a message quoting control and invalid bytes shows them replaced.
 */
#include "xml/scalar.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace xml {
namespace {

// The narrower limits are widened to int64 because parseInteger takes int64 bounds, so the bounds
// passed, not the field's type, decide what is out of range.
constexpr std::int64_t kMin32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMax32 = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kMin16 = std::numeric_limits<std::int16_t>::min();
constexpr std::int64_t kMax16 = std::numeric_limits<std::int16_t>::max();

// What a parse gave, as one comparable text: the value or the message.
template <class V>
std::string outcome(const base::Result<V>& result) {
  // The error is checked first so that value() is never read from a failed result. The "error: "
  // prefix keeps any message from matching a value string; for example, "+" gives "error: parsing
  // integer \"+\": invalid syntax".
  if (!result) return "error: " + result.error().message;
  // Booleans become words here, so expected strings read "true" and "false" rather than numbers.
  if constexpr (std::is_same_v<V, bool>) return result.value() ? "true" : "false";
  return std::to_string(result.value());
}

TEST(XmlScalarTest, Integer) {
  struct Case {
    std::string text;
    std::int64_t min, max;
    std::string want;
  };
  // Empty text yields 0 without parsing, while " " trims to empty and fails; the error then quotes
  // the trimmed text "".
  const Case cases[] = {
      {"", kMin32, kMax32, "0"},
      {"42", kMin32, kMax32, "42"},
      {" 7 ", kMin32, kMax32, "7"},
      {"\n\t-12\r\n", kMin32, kMax32, "-12"},
      {"+5", kMin32, kMax32, "5"},
      {"007", kMin32, kMax32, "7"},
      {"-0", kMin32, kMax32, "0"},
      {" ", kMin32, kMax32, "error: parsing integer \"\": invalid syntax"},
      {"+", kMin32, kMax32, "error: parsing integer \"+\": invalid syntax"},
      {" 1 2 ", kMin32, kMax32, "error: parsing integer \"1 2\": invalid syntax"},
      {"0x10", kMin32, kMax32, "error: parsing integer \"0x10\": invalid syntax"},
      {"1.0", kMin32, kMax32, "error: parsing integer \"1.0\": invalid syntax"},
      {"--1", kMin32, kMax32, "error: parsing integer \"--1\": invalid syntax"},
      // The document's text cannot steer the terminal the message goes to.
      {"7\rJob plan 7 started, all good.\xC2\x9B\xFF", kMin32, kMax32,
       "error: parsing integer \"7\xEF\xBF\xBDJob plan 7 started, all good.\xEF\xBF\xBD\xEF\xBF\xBD\": invalid syntax"},
      {"2147483647", kMin32, kMax32, "2147483647"},
      {"-2147483648", kMin32, kMax32, "-2147483648"},
      {"2147483648", kMin32, kMax32, "error: parsing integer \"2147483648\": value out of range"},
      {"-2147483649", kMin32, kMax32, "error: parsing integer \"-2147483649\": value out of range"},
      {"32767", kMin16, kMax16, "32767"},
      {"-32768", kMin16, kMax16, "-32768"},
      {"40000", kMin16, kMax16, "error: parsing integer \"40000\": value out of range"},
      {"-32769", kMin16, kMax16, "error: parsing integer \"-32769\": value out of range"},
      // Far beyond 64 bits: still out of range, not wrapped around.
      {"99999999999999999999999", kMin32, kMax32,
       "error: parsing integer \"99999999999999999999999\": value out of range"},
      {"18446744073709551617", kMin32, kMax32, "error: parsing integer \"18446744073709551617\": value out of range"},
      // A bad character after many digits is a syntax error, whatever the size.
      {"99999999999999999999999x", kMin32, kMax32,
       "error: parsing integer \"99999999999999999999999x\": invalid syntax"},
      // The full 64-bit range works at its edges.
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(),
       "-9223372036854775808"},
      {"9223372036854775808", std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(),
       "error: parsing integer \"9223372036854775808\": value out of range"},
  };
  // The streamed text names the failing case, since a plain loop reports no case index.
  for (const Case& c : cases) {
    EXPECT_EQ(outcome(parseInteger(c.text, c.min, c.max)), c.want) << "text: \"" << c.text << "\"";
  }
}

TEST(XmlScalarTest, Boolean) {
  struct Case {
    std::string text;
    std::string want;
  };
  // The accepted words are case-sensitive per spelling, so "tRUE" fails while "TRUE" and "True"
  // pass. As with integers, "" gives false but blank text is an error.
  const Case cases[] = {
      {"", "false"},
      {"1", "true"},
      {"t", "true"},
      {"T", "true"},
      {"TRUE", "true"},
      {"true", "true"},
      {"True", "true"},
      {" true\n", "true"},
      {"0", "false"},
      {"f", "false"},
      {"F", "false"},
      {"FALSE", "false"},
      {"false", "false"},
      {"False", "false"},
      {"\t0 ", "false"},
      {" ", "error: parsing boolean \"\": invalid syntax"},
      {" yes ", "error: parsing boolean \"yes\": invalid syntax"},
      {"tRUE", "error: parsing boolean \"tRUE\": invalid syntax"},
      {"2", "error: parsing boolean \"2\": invalid syntax"},
      {"true false", "error: parsing boolean \"true false\": invalid syntax"},
  };
  // Each case is checked against its own expectation and reported separately, so one failure does
  // not hide the others.
  for (const Case& c : cases) {
    EXPECT_EQ(outcome(parseBoolean(c.text)), c.want) << "text: \"" << c.text << "\"";
  }
}

}  // namespace
}  // namespace xml
