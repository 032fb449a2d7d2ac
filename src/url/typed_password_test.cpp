#include "url/typed_password.h"

#include <gtest/gtest.h>

namespace url {
namespace {

constexpr std::string_view kMask = "****";

TEST(TypedPassword, MaskedAsParsedAndAsTyped) {
  const struct {
    const char* text;
    const char* parsed;  // maskParsedPassword
    const char* typed;   // maskTypedPassword
  } cases[] = {
      {"http://h/p", "http://h/p", "http://h/p"},
      {"http://ann@h/p", "http://ann@h/p", "http://ann@h/p"},
      {"http://ann:pw@h/p", "http://ann:****@h/p", "http://ann:****@h/p"},
      {"http://ann:@h", "http://ann:****@h", "http://ann:****@h"},
      {"http://me@x.org:p@w@h/", "http://me@x.org:****@h/", "http://me@x.org:****@h/"},
      // Characters that end the authority for the parser.
      {"http://ann:p#w@h/", "http://ann:p#w@h/", "http://ann:****@h/"},
      {"http://ann:p/w@h/", "http://ann:p/w@h/", "http://ann:****@h/"},
      {"http://ann:p?w@h/", "http://ann:p?w@h/", "http://ann:****@h/"},
      // An "@" in the path: the parser's password ends before it.
      {"http://ann:pw@h/x@y", "http://ann:****@h/x@y", "http://ann:****@y"},
      // A name holding "/", "?" or "#" is no user name.
      {"http://h/a:b@c", "http://h/a:b@c", "http://h/a:b@c"},
      {"http://h#a:b@c", "http://h#a:b@c", "http://h#a:b@c"},
      {"ann:pw@h", "ann:pw@h", "ann:pw@h"},
      // Shown as parsed, a text cannot steer the terminal (the typed reading
      // is only shown quoted, which cleans it).
      {"http://ann:pw@h/?\xE2\x80\xAE\xFF", "http://ann:****@h/?\xEF\xBF\xBD\xEF\xBF\xBD",
       "http://ann:****@h/?\xE2\x80\xAE\xFF"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(maskParsedPassword(c.text, kMask), c.parsed) << c.text;
    EXPECT_EQ(maskTypedPassword(c.text, kMask), c.typed) << c.text;
  }
}

TEST(TypedPassword, ParseFailuresNeverQuoteThePassword) {
  const struct {
    const char* text;
    const char* error;  // "" = parsed
  } cases[] = {
      {"http://ann:pw@h:1/p", ""},
      {"http://ann:p%40w@h/p", ""},
      {"http://h:1/p", ""},
      {"http://ann:pw@h:x/", "parse \"http://ann:****@h:x/\": invalid port \":x\" after host"},
      {"http://h:x/", "parse \"http://h:x/\": invalid port \":x\" after host"},
      {"http://ann:p%zzw@h/", "parse \"http://ann:****@h/\": invalid userinfo"},
      {"http://ann:p#w@h/", "parse \"http://ann:****@h/\": invalid userinfo"},
      {"http://ann:p\x01w@h/", "parse \"http://ann:****@h/\": invalid userinfo"},
      {"http://ann:pw@h/\x01", "parse \"http://ann:****@h/\\x01\": invalid control character in URL"},
      {"http://localhost:4/w@h/",
       "parse \"http://localhost:****@h/\": ambiguous user information (percent-encode \"/\", \"?\" and "
       "\"#\" in the password, and any \"@\" after the host)"},
      {"http://ann@localhost:4?w@h/",
       "parse \"http://ann@localhost:****@h/\": ambiguous user information (percent-encode \"/\", \"?\" and "
       "\"#\" in the password, and any \"@\" after the host)"},
      {"//localhost:4#w@h/",
       "parse \"//localhost:****@h/\": ambiguous user information (percent-encode \"/\", \"?\" and "
       "\"#\" in the password, and any \"@\" after the host)"},
      // No password can be read as a port: a colon inside an IP literal, or
      // no authority at all.
      {"http://[::1]/a@b", ""},
      {"http://[::1]:8/a@b", ""},
      {"http:a//b:c@d", ""},
  };
  for (const auto& c : cases) {
    auto parsed = parseKeepingPasswordHidden(c.text, kMask);
    EXPECT_EQ(parsed ? "" : parsed.error().message, c.error) << c.text;
  }
}

}  // namespace
}  // namespace url
