/*
 * Tests parseFlags on a fixed set of two booleans and two strings, each with and without a
 * shorthand. Each case parses into a fresh Flags and describes the outcome as one line: the values
 * that differ from the defaults, then the positional words quoted in brackets. That way a single
 * expected string checks flag values and leftover words together. Further tests cover each boolean
 * spelling, the first error message, and whether "--" was seen.
 */
#include "cli/flag_parse.h"

#include <gtest/gtest.h>

#include "cli/quote.h"

namespace cli {
namespace {

// Two booleans and two strings, each kind with and without a shorthand.
struct Flags {
  Flags() {
    // The url default is non-empty so that describe() can tell a set empty url from the default;
    // name defaults to empty, so setting it to "" can't be told apart.
    set.addBool(&debug, "debug", "d", false, "");
    set.addBool(&quiet, "quiet", "", false, "");
    set.addString(&url, "url", "", "http://default", "");
    set.addString(&name, "name", "n", "", "");
  }
  FlagSet set;
  bool debug = false;
  bool quiet = false;
  std::string url;
  std::string name;
};

// The values that differ from the defaults, then the positional words:
// "debug url=X [`p`]".
std::string describe(const Flags& flags, const Args& positional) {
  std::string out;
  if (flags.debug) out += "debug ";
  if (flags.quiet) out += "quiet ";
  if (flags.url != "http://default") out += "url=" + flags.url + " ";
  if (!flags.name.empty()) out += "name=" + flags.name + " ";
  // quoteWords renders the words in brackets, each in backquotes, e.g. "[`p`]", and "[]" when
  // there are none.
  return out + quoteWords(positional);
}

// "--url=" shows as "url= " because the empty value differs from the default. "--url --name x"
// gives url the value "--name", leaving "x" positional. When a flag is given twice, the later
// value wins. "-d --debug=F" ends with debug false again.
TEST(FlagParse, SetsValuesAndKeepsPositionalWords) {
  struct Case {
    Args words;
    std::string want;
  } cases[] = {
      {{}, "[]"},
      {{"a", "b"}, "[`a` `b`]"},
      {{"-d"}, "debug []"},
      {{"--debug"}, "debug []"},
      {{"--debug=false", "-d=1"}, "debug []"},
      {{"-d", "--debug=F"}, "[]"},
      {{"--quiet=T", "x"}, "quiet [`x`]"},
      {{"--url", "X", "p"}, "url=X [`p`]"},
      {{"--url=", "p"}, "url= [`p`]"},
      {{"--url=a=b"}, "url=a=b []"},
      {{"--url", "--name", "x"}, "url=--name [`x`]"},
      {{"--url", "one", "--url", "two"}, "url=two []"},
      {{"-n", "v"}, "name=v []"},
      {{"-nvalue"}, "name=value []"},
      {{"-n=value"}, "name=value []"},
      {{"-dn", "v"}, "debug name=v []"},
      {{"-dnv"}, "debug name=v []"},
      {{"p", "--", "-d", "--bogus"}, "[`p` `-d` `--bogus`]"},
      {{"-", "", "q"}, "[`-` `` `q`]"},
      {{"P", "-d", "Q"}, "debug [`P` `Q`]"},
  };
  for (const Case& c : cases) {
    Flags flags;
    base::Result<ParsedWords> parsed = parseFlags(flags.set.flags(), c.words);
    std::string words = testing::PrintToString(c.words);
    // ASSERT keeps value() from being read on a failed result.
    ASSERT_TRUE(parsed.ok()) << words << ": " << parsed.error().message;
    EXPECT_EQ(describe(flags, parsed.value().positional), c.want) << words;
  }
}

TEST(FlagParse, AcceptsEveryBooleanSpelling) {
  for (std::string value : {"1", "t", "T", "TRUE", "true", "True"}) {
    Flags flags;
    ASSERT_TRUE(parseFlags(flags.set.flags(), {"--quiet=" + value}).ok());
    EXPECT_TRUE(flags.quiet) << value;
  }
  for (std::string value : {"0", "f", "F", "FALSE", "false", "False"}) {
    Flags flags;
    // Starting from true makes each false spelling produce a visible change.
    flags.quiet = true;
    ASSERT_TRUE(parseFlags(flags.set.flags(), {"--quiet=" + value}).ok());
    EXPECT_FALSE(flags.quiet) << value;
  }
}

// "-h" is unknown here because this set declares no help flag. "--bogus -x" reports only the first
// error. The "--debug=" case shows that an empty text is not a boolean.
TEST(FlagParse, ReportsTheFirstError) {
  struct Case {
    Args words;
    std::string message;
  } cases[] = {
      {{"--bogus"}, "unknown flag: --bogus"},
      {{"--bogus=1"}, "unknown flag: --bogus"},
      {{"---debug"}, "bad flag syntax: ---debug"},
      {{"--=x"}, "bad flag syntax: --=x"},
      {{"--url"}, "flag needs an argument: --url"},
      {{"-x"}, "unknown shorthand flag: 'x' in -x"},
      {{"-dx"}, "unknown shorthand flag: 'x' in -x"},
      {{"-dxy"}, "unknown shorthand flag: 'x' in -xy"},
      {{"-d="}, "unknown shorthand flag: '=' in -="},
      {{"-\xc3\xa9"}, "unknown shorthand flag: '\xc3\x83' in -\xc3\xa9"},
      {{"-n"}, "flag needs an argument: 'n' in -n"},
      {{"-d=maybe"}, R"(invalid argument "maybe" for "-d, --debug" flag: parsing "maybe": invalid syntax)"},
      {{"--quiet=yes"}, R"(invalid argument "yes" for "--quiet" flag: parsing "yes": invalid syntax)"},
      {{"--debug="}, R"(invalid argument "" for "-d, --debug" flag: parsing "": invalid syntax)"},
      {{"--bogus", "-x"}, "unknown flag: --bogus"},
      {{"-h", "--bogus"}, "unknown shorthand flag: 'h' in -h"},
  };
  for (const Case& c : cases) {
    Flags flags;
    base::Result<ParsedWords> parsed = parseFlags(flags.set.flags(), c.words);
    ASSERT_FALSE(parsed.ok()) << testing::PrintToString(c.words);
    EXPECT_EQ(parsed.error().message, c.message);
  }
}

TEST(FlagParse, ReportsTheTerminator) {
  Flags flags;
  EXPECT_FALSE(parseFlags(flags.set.flags(), {"a", "-d"}).value().terminated);
  // terminated is true even when nothing follows "--".
  EXPECT_TRUE(parseFlags(flags.set.flags(), {"a", "--"}).value().terminated);
}

}  // namespace
}  // namespace cli
