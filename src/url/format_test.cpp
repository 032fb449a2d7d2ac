/*
 * Tests how a Url is turned back into text and how its host splits. Some cases go through parse
 * and check the recomposed text; others build a Url field by field to reach combinations such as a
 * raw form that does not decode to its field. The masked variants check that only a password
 * changes and that shownMasked replaces controls and ill-formed bytes.
 */
#include <gtest/gtest.h>

#include "url/url.h"

namespace url {
namespace {

struct TextCase {
  const char* text;
  const char* want;
};

TEST(UrlToString, ParsedUrls) {
  // Recomposing keeps a query as written ("a b") but re-escapes an invalid raw path or fragment to
  // "a%20b"; the fragment's "%2fb" survives because it decodes back, and an empty "#" is dropped.
  const TextCase cases[] = {
      {"http://buildhost:9090/Halvorin", "http://buildhost:9090/Halvorin"},
      {"HTTP://BuildHost/x", "http://BuildHost/x"},
      {"http://@h/p", "http://@h/p"},
      {"http://u:p%40w@h/", "http://u:p%40w@h/"},
      {"http://u:@h/", "http://u:@h/"},
      {"http://h/a b", "http://h/a%20b"},
      {"http://h/a%2Fb", "http://h/a%2Fb"},
      {"http://h/p?", "http://h/p?"},
      {"http://h/p?a b", "http://h/p?a b"},
      {"http://h/p#a b", "http://h/p#a%20b"},
      {"http://h/p#a%2fb", "http://h/p#a%2fb"},
      {"http://h/p#", "http://h/p"},
      {"mailto:x@y?s", "mailto:x@y?s"},
      {"http:///p", "http:///p"},
      {"http:", "http:"},
      {"http://h", "http://h"},
      {"http://h?q", "http://h?q"},
      {"http://[::1]:80/", "http://[::1]:80/"},
      {"//h/p", "//h/p"},
      {"/a/b", "/a/b"},
  };
  for (const auto& c : cases) {
    auto u = parse(c.text);
    ASSERT_TRUE(u.ok()) << u.error().message;
    EXPECT_EQ(toString(u.value()), c.want) << c.text;
  }
}

// The Url is built directly with designated initialisers, so no parse step settles its fields
// first.
struct RecordCase {
  Url u;
  const char* want;
};

TEST(UrlToString, Records) {
  // A path holding "?", "#" or "%" must have them escaped, or the text would reparse with a query
  // or fragment; Opaque wins over Path.
  const RecordCase cases[] = {
      {{.Host = "h", .Path = "p"}, "//h/p"},  // a "/" joins host and a relative path
      {{.Scheme = "http", .User = Userinfo{}, .Host = "h"}, "http://@h"},
      {{.Scheme = "http", .User = Userinfo{"us er", "p:w/", true}, .Host = "h"}, "http://us%20er:p%3Aw%2F@h"},
      {{.User = Userinfo{"u", "", false}}, "//u@"},
      {{.Scheme = "http"}, "http:"},
      {{.Path = "a b"}, "a%20b"},
      {{.Scheme = "http", .Host = "h", .Path = "/a?b#c%"}, "http://h/a%3Fb%23c%25"},
      {{.Scheme = "http", .Host = "h", .Path = "/x", .RawPath = "/%78"}, "http://h/%78"},
      {{.Scheme = "http", .Host = "h", .Path = "/x", .RawPath = "/y"}, "http://h/x"},
      {{.Scheme = "http", .Host = "h", .Path = "/a b", .RawPath = "/a b"}, "http://h/a%20b"},
      {{.Scheme = "x", .Opaque = "o", .Path = "/ignored"}, "x:o"},
      {{.Scheme = "http", .Host = "h", .ForceQuery = true, .RawQuery = "q"}, "http://h?q"},
      {{.Path = "/p", .Fragment = "a#b"}, "/p#a%23b"},
      {{.Path = "/p", .Fragment = "a/b", .RawFragment = "a%2Fb"}, "/p#a%2Fb"},
      {{.Path = "/p", .Fragment = "a/b", .RawFragment = "x"}, "/p#a/b"},
  };
  for (const auto& c : cases) EXPECT_EQ(toString(c.u), c.want);
}

TEST(UrlToStringMasked, ReplacesOnlyAPassword) {
  // An empty password is masked too, since the ':' sets hasPassword; userinfo without ':' stays as
  // written.
  const TextCase cases[] = {
      {"http://u:secret@h/p", "http://u:********@h/p"},
      {"http://u:@h/", "http://u:********@h/"},
      {"http://u@h/p", "http://u@h/p"},
      {"http://@h/", "http://@h/"},
      {"http://h/p?x", "http://h/p?x"},
  };
  for (const auto& c : cases) {
    auto u = parse(c.text);
    ASSERT_TRUE(u.ok()) << u.error().message;
    EXPECT_EQ(toStringMasked(u.value(), "********"), c.want) << c.text;
  }
}

// Shown outside quotes, a query kept as written and a host written by hand
// cannot steer the terminal: their controls and bytes that are not UTF-8
// show as U+FFFD.
TEST(UrlShownMasked, ControlsAndIllFormedBytesAsReplacement) {
  // The first case shows valid UTF-8 in a query passes through unchanged.
  const RecordCase cases[] = {
      {{.Scheme = "http", .User = Userinfo{"u", "pw", true}, .Host = "h", .Path = "/p", .RawQuery = "x=\xC3\xA9"},
       "http://u:********@h/p?x=\xC3\xA9"},
      {{.Scheme = "http", .Host = "h", .Path = "/p", .RawQuery = "a\xC2\x9B\xE2\x80\xAE\xFF"},
       "http://h/p?a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {{.Scheme = "http", .Host = "a\tb\rc", .Path = "/"},
       "http://a\xEF\xBF\xBD"
       "b\xEF\xBF\xBD"
       "c/"},
  };
  for (const auto& c : cases) EXPECT_EQ(shownMasked(c.u, "********"), c.want) << c.u.RawQuery;
}

TEST(UrlEscapedPath, RawPathOnlyWhenValid) {
  // Raw "/a%" ends in an unfinished escape, so it is rejected and the "%" comes out as "%25".
  const RecordCase cases[] = {
      {{.Path = "/a b"}, "/a%20b"},
      {{.Path = "/a/b", .RawPath = "/a%2Fb"}, "/a%2Fb"},
      {{.Path = "/a/b", .RawPath = "/a%2Fc"}, "/a/b"},  // does not decode to Path
      {{.Path = "/a b", .RawPath = "/a b"}, "/a%20b"},  // not a valid escaping
      {{.Path = "/a%", .RawPath = "/a%"}, "/a%25"},
      {{}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(escapedPath(c.u), c.want) << c.u.Path;
}

TEST(UrlHostPort, Split) {
  struct Case {
    const char* host;
    const char* name;
    const char* port;
  };
  // The port is taken after the last ':' only when digits alone follow; "h:" yields an empty port.
  const Case cases[] = {
      {"buildhost:9090", "buildhost", "9090"},
      {"buildhost", "buildhost", ""},
      {"[::1]:8080", "::1", "8080"},
      {"[::1]", "::1", ""},
      {"h:", "h", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    // Only Host is set; hostname and port read nothing else.
    Url u{.Host = c.host};
    EXPECT_EQ(hostname(u), c.name) << c.host;
    EXPECT_EQ(port(u), c.port) << c.host;
  }
}

}  // namespace
}  // namespace url
