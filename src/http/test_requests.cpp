/*
 * Helpers for the exchange tests: turn a text address into a Request, reduce a result to one
 * string, change environment variables for as long as a test runs, and gzip a body with zlib. A
 * failed parse or zlib call is recorded as a non-fatal gtest failure, and the helper still returns
 * a value.
 */
#include "http/test_requests.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>

#include "url/url.h"

namespace http {

Request makeRequest(const std::string& method, const std::string& address,
                    std::vector<std::pair<std::string, std::string>> headers, std::string body) {
  auto u = url::parse(address);
  // An address that does not parse fails the test but still yields a request with an empty Url, so
  // the caller can go on; the final field is left empty.
  EXPECT_TRUE(u) << address << ": " << (u ? "" : u.error().message);
  return Request{method, u ? u.value() : url::Url{}, std::move(headers), std::move(body), ""};
}

std::string errorOf(const base::Result<Response>& result) {
  return result ? "(no error, status " + std::to_string(result.value().status) + ")" : result.error().message;
}

ScopedEnvironment::ScopedEnvironment(const std::map<std::string, std::string>& vars) {
  for (const auto& [name, value] : vars) {
    const char* old = std::getenv(name.c_str());
    // The earlier state of each variable is saved, absence included, so the destructor can restore
    // it or remove it again; an empty value unsets the variable instead of setting it to empty.
    saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    if (value.empty()) {
      unsetenv(name.c_str());
    } else {
      setenv(name.c_str(), value.c_str(), 1);
    }
  }
}

ScopedEnvironment::~ScopedEnvironment() {
  for (const auto& [name, value] : saved_) {
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }
}

std::string gzip(const std::string& text) {
  z_stream stream{};
  // windowBits of 15 + 16 asks zlib for a gzip wrapper instead of a zlib one.
  EXPECT_EQ(deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
  // The output is sized from deflateBound with a margin, so that one deflate call with Z_FINISH is
  // expected to end the stream; the check below fails the test when it does not.
  std::string out(deflateBound(&stream, text.size()) + 32, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  // Only the bytes deflate wrote are kept.
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

}  // namespace http
