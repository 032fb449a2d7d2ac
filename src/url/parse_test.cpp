/*
 * Tests parse and parsePathReference by comparing whole Url values, and their failures by exact
 * message text. Success cases are compared as the text describe gives for both sides. Every error
 * message starts with "parse" and the quoted input, followed by the reason from whichever step
 * failed.
 */
#include <gtest/gtest.h>

#include "url/test_describe.h"
#include "url/url.h"

namespace url {
namespace {

// want sets only the fields a case expects; the rest keep Url's defaults.
struct ParseCase {
  const char* text;
  Url want;
};

TEST(UrlParse, Fields) {
  const ParseCase cases[] = {
      {"http://buildhost:9090/Halvorin", {.Scheme = "http", .Host = "buildhost:9090", .Path = "/Halvorin"}},
      {"HTTP://BuildHost/", {.Scheme = "http", .Host = "BuildHost", .Path = "/"}},
      {"http://buildhost", {.Scheme = "http", .Host = "buildhost"}},
      {"svn+ssh.1-x://h/", {.Scheme = "svn+ssh.1-x", .Host = "h", .Path = "/"}},
      // User information: up to the last "@", decoded, possibly present but empty.
      {"http://user:pa%20ss@h/p",
       {.Scheme = "http", .User = Userinfo{"user", "pa ss", true}, .Host = "h", .Path = "/p"}},
      {"http://@h/", {.Scheme = "http", .User = Userinfo{}, .Host = "h", .Path = "/"}},
      {"http://a@b@h/", {.Scheme = "http", .User = Userinfo{"a@b", "", false}, .Host = "h", .Path = "/"}},
      {"http://u:@h", {.Scheme = "http", .User = Userinfo{"u", "", true}, .Host = "h"}},
      // IPv6 literals and zones stay as written.
      {"http://[::1]:8080/x", {.Scheme = "http", .Host = "[::1]:8080", .Path = "/x"}},
      {"http://[fe80::1%25en0]/", {.Scheme = "http", .Host = "[fe80::1%25en0]", .Path = "/"}},
      {"http://h:/", {.Scheme = "http", .Host = "h:", .Path = "/"}},
      // The written path is kept only when it is not the standard escaping.
      {"http://h/a%20b", {.Scheme = "http", .Host = "h", .Path = "/a b"}},
      {"http://h/a b", {.Scheme = "http", .Host = "h", .Path = "/a b", .RawPath = "/a b"}},
      {"http://h/a%2Fb", {.Scheme = "http", .Host = "h", .Path = "/a/b", .RawPath = "/a%2Fb"}},
      {"http://h/%7e", {.Scheme = "http", .Host = "h", .Path = "/~", .RawPath = "/%7e"}},
      {"http://h/%3f", {.Scheme = "http", .Host = "h", .Path = "/?", .RawPath = "/%3f"}},
      {"http://h/%3F", {.Scheme = "http", .Host = "h", .Path = "/?"}},
      {"http://h/a(b)!*;=:@+$,'&", {.Scheme = "http", .Host = "h", .Path = "/a(b)!*;=:@+$,'&"}},
      {"http://h/caf%C3%A9", {.Scheme = "http", .Host = "h", .Path = "/caf\xC3\xA9"}},
      // Query: raw, a lone "?" forces an empty one.
      {"http://h/p?", {.Scheme = "http", .Host = "h", .Path = "/p", .ForceQuery = true}},
      {"http://h/p??", {.Scheme = "http", .Host = "h", .Path = "/p", .RawQuery = "?"}},
      {"http://h/p?a=1&b=%zz x", {.Scheme = "http", .Host = "h", .Path = "/p", .RawQuery = "a=1&b=%zz x"}},
      {"http://h?q", {.Scheme = "http", .Host = "h", .RawQuery = "q"}},
      // Fragment: decoded, the written form kept like the path's.
      {"http://h/p#a%20b", {.Scheme = "http", .Host = "h", .Path = "/p", .Fragment = "a b"}},
      {"http://h/p#a%2fb?c",
       {.Scheme = "http", .Host = "h", .Path = "/p", .Fragment = "a/b?c", .RawFragment = "a%2fb?c"}},
      {"http://h/p?q#f?g", {.Scheme = "http", .Host = "h", .Path = "/p", .RawQuery = "q", .Fragment = "f?g"}},
      {"http://h/p#", {.Scheme = "http", .Host = "h", .Path = "/p"}},
      // Opaque: the scheme's colon not followed by "/".
      {"mailto:someone@example.com", {.Scheme = "mailto", .Opaque = "someone@example.com"}},
      {"urn:a:b%zz?q#f", {.Scheme = "urn", .Opaque = "a:b%zz", .RawQuery = "q", .Fragment = "f"}},
      {"http:", {.Scheme = "http"}},
      // Without scheme.
      {"/a/b?x", {.Path = "/a/b", .RawQuery = "x"}},
      {"a/b:c", {.Path = "a/b:c"}},
      {"//h/p", {.Host = "h", .Path = "/p"}},
      {"///p", {.Path = "///p"}},
      {"http:///p", {.Scheme = "http", .Path = "/p"}},
      {"", {}},
  };
  // Cases run in order and the first parse failure ends the test.
  for (const auto& c : cases) {
    auto got = parse(c.text);
    ASSERT_TRUE(got.ok()) << c.text << ": " << got.error().message;
    EXPECT_EQ(describe(got.value()), describe(c.want)) << c.text;
  }
}

struct ErrorCase {
  // std::string so a case can hold an embedded NUL byte, as the "\0" input does.
  std::string text;
  const char* message;
};

TEST(UrlParse, Errors) {
  // The control-byte check runs on the whole input before any other step, so a tab is refused even
  // in a query that is otherwise kept raw. For "[::1]x" everything after "]" is the port part, so
  // the message shows "x" with no colon.
  const ErrorCase cases[] = {
      {"http://h/%zz", R"(parse "http://h/%zz": invalid URL escape "%zz")"},
      {"http://h/a%4", R"(parse "http://h/a%4": invalid URL escape "%4")"},
      {"http://h/a%", R"(parse "http://h/a%": invalid URL escape "%")"},
      {"http://h/p#x%g1", R"(parse "http://h/p#x%g1": invalid URL escape "%g1")"},
      {"http://h/\"%zz", R"(parse "http://h/\"%zz": invalid URL escape "%zz")"},
      {"http://h/a\x01", R"(parse "http://h/a\x01": invalid control character in URL)"},
      {"http://h/a\x7f", R"(parse "http://h/a\x7f": invalid control character in URL)"},
      {"http://h/p#a\nb", R"(parse "http://h/p#a\nb": invalid control character in URL)"},
      {"http://h/p?a\tb", R"(parse "http://h/p?a\tb": invalid control character in URL)"},
      {std::string("http://h/\0", 10), R"(parse "http://h/\x00": invalid control character in URL)"},
      {":foo", R"(parse ":foo": missing protocol scheme)"},
      {"1http://h/", R"(parse "1http://h/": first path segment in URL cannot contain colon)"},
      {"a_b:c/d", R"(parse "a_b:c/d": first path segment in URL cannot contain colon)"},
      {"http://h:x/", R"(parse "http://h:x/": invalid port ":x" after host)"},
      {"http://h:80a", R"(parse "http://h:80a": invalid port ":80a" after host)"},
      {"http://[::1]x/", R"(parse "http://[::1]x/": invalid port "x" after host)"},
      {"http://[::1/", R"(parse "http://[::1/": missing ']' in host)"},
      {"http://a b/", R"(parse "http://a b/": invalid character " " in host name)"},
      {"http://a<b/", R"(parse "http://a<b/": invalid character "<" in host name)"},
      {"http://h%zz/", R"(parse "http://h%zz/": invalid URL escape "%zz")"},
      {"http://us er@h/", R"(parse "http://us er@h/": invalid userinfo)"},
      {"http://u:%zz@h/", R"(parse "http://u:%zz@h/": invalid URL escape "%zz")"},
  };
  for (const auto& c : cases) {
    auto got = parse(c.text);
    // The streamed description is built only when the assertion fails, which is exactly when got
    // holds a Url.
    ASSERT_FALSE(got.ok()) << c.text << " parsed as " << describe(got.value());
    EXPECT_EQ(got.error().message, c.message);
  }
}

TEST(UrlParsePathReference, Fields) {
  // parsePathReference only splits off query and fragment: "a:b" passes without the colon check
  // and "//ws/x" yields no host. "/a b/c" keeps RawPath because its escaping "/a%20b/c" differs.
  const ParseCase cases[] = {
      // No authority and no scheme are looked for.
      {"//ws/x", {.Path = "//ws/x"}},
      {"http://h/x", {.Path = "http://h/x"}},
      {"a:b", {.Path = "a:b"}},
      {"/a b/c?x y#f%20g", {.Path = "/a b/c", .RawPath = "/a b/c", .RawQuery = "x y", .Fragment = "f g"}},
      {"/x?", {.Path = "/x", .ForceQuery = true}},
      {"/x%2Fy#", {.Path = "/x/y", .RawPath = "/x%2Fy"}},
  };
  for (const auto& c : cases) {
    auto got = parsePathReference(c.text);
    ASSERT_TRUE(got.ok()) << c.text << ": " << got.error().message;
    EXPECT_EQ(describe(got.value()), describe(c.want)) << c.text;
  }
}

TEST(UrlParsePathReference, Errors) {
  // Errors carry the same "parse" prefix and control-byte check as parse, since both run through
  // parseWith.
  const ErrorCase cases[] = {
      {"/Halvorin/ws/project/a%zz/list", R"(parse "/Halvorin/ws/project/a%zz/list": invalid URL escape "%zz")"},
      {"/ws/x#%", R"(parse "/ws/x#%": invalid URL escape "%")"},
      {"/ws/a\rb", R"(parse "/ws/a\rb": invalid control character in URL)"},
  };
  for (const auto& c : cases) {
    auto got = parsePathReference(c.text);
    ASSERT_FALSE(got.ok()) << c.text << " parsed as " << describe(got.value());
    EXPECT_EQ(got.error().message, c.message);
  }
}

}  // namespace
}  // namespace url
