/*
 * Builds the version text and prints it in one write: "px" with its version, the commit when
 * PX_COMMIT is not empty, then the libcurl, expat and ICU lines. A library that fails to load
 * gives its name and the reason.
 */
#include "commands/version.h"

#include <string>
#include <string_view>

#include "http/curl_api.h"
#include "px_commit.h"
#include "text/icu_api.h"
#include "xml/reader.h"

#ifndef PX_VERSION
// Without PX_VERSION a build reports version 0. The macro must be a string literal so that it
// joins "px " at compile time.
#define PX_VERSION "0"
#endif

namespace commands {
namespace {

// The library's line, or "<name>: <why it cannot be loaded>".
std::string libraryLine(std::string_view name, const base::Result<std::string>& version) {
  if (version) return version.value() + "\n";
  return std::string(name) + ": " + version.error().message + "\n";
}

}  // namespace

bool asksForVersion(int argc, char** argv) { return argc == 2 && std::string_view(argv[1]) == "--version"; }

int printVersion(std::FILE* out) {
  std::string text = "px " PX_VERSION;
  if (std::string_view(PX_COMMIT).empty()) {
    text += "\n";
  } else {
    text += " (commit " PX_COMMIT ")\n";
  }
  text += libraryLine("libcurl", http::curlVersion());
  text += xml::expatVersion() + "\n";
  text += libraryLine("ICU", text::icuVersion());
  std::fwrite(text.data(), 1, text.size(), out);
  return 0;
}

}  // namespace commands
