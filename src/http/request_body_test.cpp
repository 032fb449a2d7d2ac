// Bodies both ways: large ones whole, answers streamed as they come or
// kept, compressed answers decoded, and no memory taken ahead for a
// declared length.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "http/request.h"
#include "http/test_requests.h"
#include "http/test_servers.h"

namespace http {
namespace {

using ::testing::HasSubstr;
using ::testing::MatchesRegex;

TEST(SendTest, LargeBodiesTravelWhole) {
  std::string upload(2 << 20, '\0');
  for (std::size_t i = 0; i < upload.size(); ++i) upload[i] = static_cast<char>(i * 7 % 251);
  std::string download(4 << 20, '\0');
  for (std::size_t i = 0; i < download.size(); ++i) download[i] = static_cast<char>(i * 13 % 253);
  TestServer server(
      [&](const httplib::Request&, httplib::Response& res) { res.set_content(download, "application/octet-stream"); });
  auto result =
      send(makeRequest("PUT", server.base() + "/big", {{"Content-Type", "application/octet-stream"}}, upload));
  ASSERT_TRUE(result) << errorOf(result);
  EXPECT_TRUE(result.value().body == download) << "got " << result.value().body.size() << " bytes";
  ASSERT_EQ(server.seen().size(), 1u);
  EXPECT_TRUE(server.seen()[0].body == upload) << "sent " << server.seen()[0].body.size() << " bytes";
  EXPECT_FALSE(server.seen()[0].has("Expect"));
}

// The peak of the process's address space, in KiB.
long peakAddressSpaceKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmPeak:")) return std::stol(line.substr(7));
  }
  ADD_FAILURE() << "no VmPeak in /proc/self/status";
  return 0;
}

// A declared length is no reason to take memory before the bytes come: a
// false one of a gigabyte leaves the peak of the address space where it was.
TEST(SendTest, FalseContentLengthTakesNoMemoryAhead) {
  static_cast<void>(send(makeRequest("GET", "http://127.0.0.1:1/")));  // libcurl loaded
  RawServer server("HTTP/1.1 200 OK\r\nContent-Length: 1000000000\r\n\r\nonly this");
  const long before = peakAddressSpaceKiB();
  auto result = send(makeRequest("GET", "http://127.0.0.1:" + std::to_string(server.port()) + "/x"));
  EXPECT_THAT(errorOf(result), HasSubstr(": transfer closed with 999999991 bytes remaining to read"));
  EXPECT_LT(peakAddressSpaceKiB() - before, 256 * 1024);
}

// Records what a stream is asked and given; takes the statuses it is told to.
class Collector final : public BodyStream {
 public:
  explicit Collector(std::vector<int> taken) : taken_(std::move(taken)) {}
  bool takes(int status) override {
    asked.push_back(status);
    return std::find(taken_.begin(), taken_.end(), status) != taken_.end();
  }
  void piece(std::string_view data) override { body += data; }

  std::vector<int> asked;
  std::string body;

 private:
  std::vector<int> taken_;
};

// The final answer's body goes to the stream, decompressed, when it takes
// the status; a followed redirect's body never does, and a body the stream
// does not take is kept as usual.
TEST(SendTest, StreamedBodies) {
  std::string large;
  for (int i = 0; large.size() < (3u << 20); ++i) large += "<item>" + std::to_string(i) + "</item>\n";
  TestServer server([&](const httplib::Request& req, httplib::Response& res) {
    if (req.path == "/moved") {
      res.status = 302;
      res.set_header("Location", "/large");
      res.set_content("redirect body", "text/plain");
    } else if (req.path == "/large") {
      res.set_content(large, "application/xml");
    } else if (req.path == "/zipped") {
      res.set_header("Content-Encoding", "gzip");
      res.set_content(gzip("unzipped text"), "text/plain");
    } else {
      res.status = 404;
      res.set_content("not here", "text/plain");
    }
  });
  struct Case {
    const char* path;
    std::vector<int> taken;
    std::vector<int> asked;
    bool streamed;
    std::string body;  // what arrives where it goes
  };
  const Case cases[] = {
      {"/moved", {200}, {200}, true, large},
      {"/zipped", {200}, {200}, true, "unzipped text"},
      {"/missing", {200}, {404}, false, "not here"},
      {"/missing", {404}, {404}, true, "not here"},
  };
  for (const Case& c : cases) {
    Collector collector(c.taken);
    Request request = makeRequest("GET", server.base() + c.path);
    request.stream = &collector;
    auto result = send(request);
    ASSERT_TRUE(result) << c.path << ": " << errorOf(result);
    EXPECT_EQ(result.value().streamed, c.streamed) << c.path;
    EXPECT_EQ(collector.asked, c.asked) << c.path;
    EXPECT_TRUE((c.streamed ? collector.body : result.value().body) == c.body) << c.path;
    EXPECT_TRUE((c.streamed ? result.value().body : collector.body).empty()) << c.path;
  }
}

TEST(SendTest, CompressedAnswersAreDecoded) {
  const std::string text = "<list><item name=\"a\"/></list>";
  // A gzip header followed by a deflate block of the reserved type 3.
  const std::string corrupt("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03\xff\xff\xff\xff", 14);
  TestServer server([&](const httplib::Request& req, httplib::Response& res) {
    res.set_header("Content-Encoding", "gzip");
    res.set_content(req.path == "/good" ? gzip(text) : corrupt, "application/octet-stream");
  });
  auto good = send(makeRequest("GET", server.base() + "/good"));
  ASSERT_TRUE(good) << errorOf(good);
  EXPECT_EQ(good.value().body, text);
  EXPECT_THAT(server.seen()[0].header("Accept-Encoding"), HasSubstr("gzip"));

  auto bad = send(makeRequest("GET", server.base() + "/bad"));
  ASSERT_FALSE(bad);
  EXPECT_THAT(bad.error().message, MatchesRegex("Get \"http://127\\.0\\.0\\.1:[0-9]+/bad\": .*unencoding.*"));
}

}  // namespace
}  // namespace http
