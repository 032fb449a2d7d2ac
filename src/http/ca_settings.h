// Where TLS server certificates are checked, from SSL_CERT_FILE and
// SSL_CERT_DIR (libcurl itself does not read them).
#pragma once

#include <optional>
#include <string>

#include "http/environment.h"

namespace http {

// Values for CURLOPT_CAINFO and CURLOPT_CAPATH. An unset field leaves
// libcurl's built-in choice alone; a directory of "" stands for none (NULL).
struct CaSettings {
  std::optional<std::string> file;
  std::optional<std::string> directory;
};

// SSL_CERT_FILE, when not empty, replaces the whole trust store: the file,
// plus SSL_CERT_DIR when that is set, else no directory. SSL_CERT_DIR alone
// replaces only the directory.
CaSettings caSettingsFor(const Environment& env);

}  // namespace http
