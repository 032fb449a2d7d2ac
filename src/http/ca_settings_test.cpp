/*
 * Checks caSettingsFor over a table of environments. The cases include a file alone, which sets
 * the directory to "", and empty values, which leave the fields unset.
 */
#include "http/ca_settings.h"

#include <gtest/gtest.h>

#include <map>

namespace http {
namespace {

TEST(CaSettingsTest, Table) {
  struct Case {
    std::map<std::string, std::string> env;
    std::optional<std::string> file, directory;
  };
  const Case cases[] = {
      {{}, std::nullopt, std::nullopt},
      {{{"SSL_CERT_FILE", "/ca.pem"}}, "/ca.pem", ""},
      {{{"SSL_CERT_FILE", "/ca.pem"}, {"SSL_CERT_DIR", "/certs"}}, "/ca.pem", "/certs"},
      {{{"SSL_CERT_DIR", "/certs"}}, std::nullopt, "/certs"},
      {{{"SSL_CERT_FILE", ""}, {"SSL_CERT_DIR", "/certs"}}, std::nullopt, "/certs"},
      {{{"SSL_CERT_FILE", ""}, {"SSL_CERT_DIR", ""}}, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    // A name absent from the case's map reads as empty.
    CaSettings got = caSettingsFor([&](std::string_view name) {
      auto it = c.env.find(std::string(name));
      return it == c.env.end() ? std::string() : it->second;
    });
    // The variable count is streamed so that a failing case can be told apart.
    EXPECT_EQ(got.file, c.file) << c.env.size();
    EXPECT_EQ(got.directory, c.directory) << c.env.size();
  }
}

}  // namespace
}  // namespace http
