/*
 * Picks the TLS trust file and directory from SSL_CERT_FILE and SSL_CERT_DIR, ignoring an empty
 * SSL_CERT_FILE.
 */
#include "http/ca_settings.h"

namespace http {

CaSettings caSettingsFor(const Environment& env) {
  std::string file = env("SSL_CERT_FILE");
  std::string directory = env("SSL_CERT_DIR");
  if (!file.empty()) return {file, directory};
  if (!directory.empty()) return {std::nullopt, directory};
  return {};
}

}  // namespace http
