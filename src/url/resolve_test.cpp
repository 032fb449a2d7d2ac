#include <gtest/gtest.h>

#include "url/test_describe.h"
#include "url/url.h"

namespace url {
namespace {

TEST(UrlRemoveDotSegments, Walkthroughs) {
  struct Case {
    const char* path;
    const char* want;
  };
  const Case cases[] = {
      {"/a/b/c/./../../g", "/a/g"},
      {"mid/content=5/../6", "mid/6"},
      {"//ws/group/list", "//ws/group/list"},
      {"/Halvorin//ws/x/../y", "/Halvorin//ws/y"},
      {"/a/%2E%2E/b", "/a/%2E%2E/b"},  // only literal dots count
      {"/a/..b/.c/", "/a/..b/.c/"},
      {"../x", "x"},
      {"./x", "x"},
      {".", ""},
      {"..", ""},
      {"/..", "/"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(removeDotSegments(c.path), c.want) << c.path;
}

// The reference resolution examples for the base "http://a/b/c/d;p?q"
// (RFC 3986 section 5.4), restricted to path references: the reference is
// merged with the base path by hand, and the dot segments removed.
TEST(UrlRemoveDotSegments, Rfc3986Examples) {
  struct Case {
    const char* reference;
    const char* want;
  };
  const Case cases[] = {
      // Normal examples.
      {"g", "/b/c/g"},
      {"./g", "/b/c/g"},
      {"g/", "/b/c/g/"},
      {"/g", "/g"},
      {";x", "/b/c/;x"},
      {"g;x", "/b/c/g;x"},
      {".", "/b/c/"},
      {"./", "/b/c/"},
      {"..", "/b/"},
      {"../", "/b/"},
      {"../g", "/b/g"},
      {"../..", "/"},
      {"../../", "/"},
      {"../../g", "/g"},
      // Abnormal examples.
      {"../../../g", "/g"},
      {"../../../../g", "/g"},
      {"/./g", "/g"},
      {"/../g", "/g"},
      {"g.", "/b/c/g."},
      {".g", "/b/c/.g"},
      {"g..", "/b/c/g.."},
      {"..g", "/b/c/..g"},
      {"./../g", "/b/g"},
      {"./g/.", "/b/c/g/"},
      {"g/./h", "/b/c/g/h"},
      {"g/../h", "/b/c/h"},
      {"g;x=1/./y", "/b/c/g;x=1/y"},
      {"g;x=1/../y", "/b/c/y"},
  };
  for (const auto& c : cases) {
    std::string ref = c.reference;
    std::string merged = ref[0] == '/' ? ref : "/b/c/" + ref;
    EXPECT_EQ(removeDotSegments(merged), c.want) << c.reference;
  }
}

// The chain a request takes: the base path in escaped form, "/ws/" and the
// relative part, parsed as a path reference and resolved on the base server.
TEST(UrlResolveOnServer, RequestUrls) {
  struct Case {
    const char* base;
    const char* rel;
    const char* path;  // escaped request path
  };
  const Case cases[] = {
      {"http://buildhost:9090/Halvorin", "group/list", "/Halvorin/ws/group/list"},
      {"http://buildhost:9090/Halvorin", "project/A B/list", "/Halvorin/ws/project/A%20B/list"},
      {"http://buildhost:9090/Halvorin/", "group/list", "/Halvorin//ws/group/list"},
      {"http://buildhost:9090/", "group/list", "//ws/group/list"},
      {"http://buildhost:9090", "group/list", "/ws/group/list"},
      {"http://buildhost:9090/Halvorin", "project/../server/list", "/Halvorin/ws/server/list"},
      {"http://buildhost:9090/Halvorin?x=1", "group/list", "/Halvorin/ws/group/list"},
      {"http://buildhost:9090/Halvorin#top", "group/list", "/Halvorin/ws/group/list"},
      {"http://buildhost:9090/a%2Fb", "x", "/a%2Fb/ws/x"},
      {"http://buildhost:9090/a b", "x", "/a%20b/ws/x"},
  };
  for (const auto& c : cases) {
    auto base = parse(c.base);
    ASSERT_TRUE(base.ok()) << base.error().message;
    auto ref = parsePathReference(escapedPath(base.value()) + "/ws/" + c.rel);
    ASSERT_TRUE(ref.ok()) << ref.error().message;
    Url got = resolveOnServer(base.value(), ref.value());
    EXPECT_EQ(escapedPath(got), c.path) << c.base << " + " << c.rel;
    EXPECT_EQ(toString(got), std::string("http://buildhost:9090") + c.path) << c.base << " + " << c.rel;
  }
}

TEST(UrlResolveOnServer, TakesServerFromBaseAndTheRestFromReference) {
  auto base = parse("HTTP://u:pw@buildhost:9090/root?x=1#top");
  ASSERT_TRUE(base.ok());
  struct Case {
    const char* ref;
    Url want;
  };
  const Userinfo user{"u", "pw", true};
  const Case cases[] = {
      {"/root/ws/a/./b?q=1 2#frag",
       {.Scheme = "http",
        .User = user,
        .Host = "buildhost:9090",
        .Path = "/root/ws/a/b",
        .RawQuery = "q=1 2",
        .Fragment = "frag"}},
      {"/root/ws/x?",
       {.Scheme = "http", .User = user, .Host = "buildhost:9090", .Path = "/root/ws/x", .ForceQuery = true}},
      {"/root/ws/a%2Fb/../c", {.Scheme = "http", .User = user, .Host = "buildhost:9090", .Path = "/root/ws/c"}},
      {"/root/ws/a%2F../c",
       {.Scheme = "http",
        .User = user,
        .Host = "buildhost:9090",
        .Path = "/root/ws/a/../c",
        .RawPath = "/root/ws/a%2F../c"}},
  };
  for (const auto& c : cases) {
    auto ref = parsePathReference(c.ref);
    ASSERT_TRUE(ref.ok()) << ref.error().message;
    EXPECT_EQ(describe(resolveOnServer(base.value(), ref.value())), describe(c.want)) << c.ref;
  }
}

// A "?" or "#" in a word of the relative part starts the query or cuts off
// a fragment; the query travels as written.
TEST(UrlResolveOnServer, QueryAndFragmentOfTheRelativePart) {
  auto base = parse("http://buildhost:9090/Halvorin");
  ASSERT_TRUE(base.ok());
  auto ref = parsePathReference("/Halvorin/ws/deployment/A B?packageName=rel 7#x");
  ASSERT_TRUE(ref.ok());
  EXPECT_EQ(toString(resolveOnServer(base.value(), ref.value())),
            "http://buildhost:9090/Halvorin/ws/deployment/A%20B?packageName=rel 7#x");
}

}  // namespace
}  // namespace url
