/*
 * Tests the two JSON forms of a session. It checks the exact text of the file and compact forms,
 * that the user information in a URL is never written and reads back as present but empty, that a
 * round trip keeps every field, and how the decoder treats a table of good and bad inputs.
 */
#include "session/client_json.h"

#include <gtest/gtest.h>

namespace session {
namespace {

StoredSession sampleClient() {
  StoredSession c;
  c.url = url::parse("http://buildhost:9090/Halvorin").value();
  c.token = "tok<&>";
  c.userName = "pxadmin";
  return c;
}

// The file form indents with tabs, puts a space after each colon, and has no trailing newline.
TEST(ClientJson, FileFormIsTabIndentedWithoutPasswordOrFinalNewline) {
  EXPECT_EQ(fileJson(sampleClient()),
            "{\n"
            "\t\"url\": {\n"
            "\t\t\"Scheme\": \"http\",\n"
            "\t\t\"Opaque\": \"\",\n"
            "\t\t\"User\": null,\n"
            "\t\t\"Host\": \"buildhost:9090\",\n"
            "\t\t\"Path\": \"/Halvorin\",\n"
            "\t\t\"RawPath\": \"\",\n"
            "\t\t\"ForceQuery\": false,\n"
            "\t\t\"RawQuery\": \"\",\n"
            "\t\t\"Fragment\": \"\",\n"
            "\t\t\"RawFragment\": \"\"\n"
            "\t},\n"
            "\t\"token\": \"tok\\u003c\\u0026\\u003e\",\n"
            "\t\"param1\": \"pxadmin\",\n"
            "\t\"param2\": \"\"\n"
            "}");
  // An empty session writes url as null and every string as empty.
  EXPECT_EQ(fileJson(StoredSession{}),
            "{\n\t\"url\": null,\n\t\"token\": \"\",\n\t\"param1\": \"\",\n\t\"param2\": \"\"\n}");
}

TEST(ClientJson, CompactFormCarriesOrMasksThePassword) {
  const std::string url =
      "{\"Scheme\":\"http\",\"Opaque\":\"\",\"User\":null,\"Host\":\"buildhost:9090\","
      "\"Path\":\"/Halvorin\",\"RawPath\":\"\",\"ForceQuery\":false,\"RawQuery\":\"\","
      "\"Fragment\":\"\",\"RawFragment\":\"\"}";
  const std::string head = "{\"url\":" + url + ",\"token\":\"tok\\u003c\\u0026\\u003e\",\"param1\":\"pxadmin\",";
  EXPECT_EQ(compactJson(sampleClient(), "s3cret"), head + "\"param2\":\"s3cret\"}");
  // The mask is passed in as an ordinary password and is written the same way.
  EXPECT_EQ(compactJson(sampleClient(), "********"), head + "\"param2\":\"********\"}");
}

TEST(ClientJson, UserInformationIsWrittenAsEmptyObjectAndReadBackAsPresent) {
  StoredSession c;
  c.url = url::parse("http://ann:pw@buildhost:9090/Halvorin").value();
  c.token = "t";
  std::string file = fileJson(c);
  EXPECT_NE(file.find("\"User\": {},"), std::string::npos);
  // Neither the user name nor the password from the URL appears anywhere in the file.
  EXPECT_EQ(file.find("ann"), std::string::npos);
  EXPECT_EQ(file.find("pw"), std::string::npos);
  StoredSession back;
  ASSERT_FALSE(decodeClientJson(file, back));
  // Only the presence of user information survives, so the URL keeps an '@' with nothing before
  // it.
  EXPECT_EQ(url::toString(*back.url), "http://@buildhost:9090/Halvorin");
}

TEST(ClientJson, RoundTripKeepsEveryField) {
  StoredSession back;
  ASSERT_FALSE(decodeClientJson(fileJson(sampleClient()), back));
  EXPECT_EQ(url::toString(*back.url), "http://buildhost:9090/Halvorin");
  EXPECT_EQ(back.token, "tok<&>");
  EXPECT_EQ(back.userName, "pxadmin");
}

// Each row gives the input, whether decoding succeeds, and the token and URL host that are
// expected after a success.
TEST(ClientJson, DecodingRules) {
  const struct {
    const char* content;
    bool ok;
    const char* token;
    bool hasUrl;
    const char* host;
  } cases[] = {
      {"{}", true, "", false, ""},
      {"null", true, "", false, ""},
      {" {\"token\":\"a\"} ", true, "a", false, ""},
      {"{\"Token\":\"a\"}", true, "a", false, ""},
      {"{\"TOKEN\":\"a\",\"token\":\"b\"}", true, "b", false, ""},
      {"{\"token\":\"b\",\"TOKEN\":\"a\"}", true, "a", false, ""},
      {"{\"token\":null}", true, "", false, ""},
      {"{\"URL\":{\"Host\":\"h:1\",\"host\":\"h:2\"}}", true, "", true, "h:2"},
      {"{\"url\":{\"Host\":\"h\"},\"url\":{\"Scheme\":\"http\"}}", true, "", true, "h"},
      {"{\"url\":null}", true, "", false, ""},
      {"{\"url\":{\"User\":{\"x\":1}}}", true, "", true, ""},
      {"{\"param2\":\"kept\",\"other\":[1,2]}", true, "", false, ""},
      {"", false, "", false, ""},
      {"[]", false, "", false, ""},
      {"\"text\"", false, "", false, ""},
      {"{\"token\":5}", false, "", false, ""},
      {"{\"url\":[]}", false, "", false, ""},
      {"{\"url\":{\"ForceQuery\":\"yes\"}}", false, "", false, ""},
      {"{\"url\":{\"User\":\"ann\"}}", false, "", false, ""},
      {"{} {}", false, "", false, ""},
      {"{\"token\":\"a\"", false, "", false, ""},
  };
  for (const auto& c : cases) {
    StoredSession client;
    auto status = decodeClientJson(c.content, client);
    // Status is empty on success, so !status means the decode succeeded.
    EXPECT_EQ(!status, c.ok) << c.content;
    // Failing rows only check the status, because what the session holds after a failure is not
    // asserted.
    if (!c.ok || status) continue;
    EXPECT_EQ(client.token, c.token) << c.content;
    ASSERT_EQ(client.url.has_value(), c.hasUrl) << c.content;
    if (c.hasUrl) {
      EXPECT_EQ(client.url->Host, c.host) << c.content;
    }
  }
}

}  // namespace
}  // namespace session
