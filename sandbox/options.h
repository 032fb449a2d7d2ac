// Command-line options of px-sandbox and their help text.
#pragma once

#include <string>
#include <vector>

#include "base/result.h"

namespace sandbox {

struct Options {
  int port = 9090;  // 0 lets the system pick a free port
  std::string basePath = "/Halvorin";
  std::string fixtureFile;  // empty: the built-in fixture
  std::string username = "pxadmin";
  std::string passwordFile;  // empty: PX_SANDBOX_PASSWORD, else ""
  std::string requestLog;    // empty: no request log
  bool help = false;
};

// Reads the arguments after the program name. Both "--flag value" and
// "--flag=value" are accepted; a later flag overrides an earlier one.
base::Result<Options> parseOptions(const std::vector<std::string>& args);

std::string helpText();

// The accepted password: the content of `passwordFile` without one trailing
// line break when a file is named, else the value of PX_SANDBOX_PASSWORD
// (`envPassword`, null when unset), else the empty password.
base::Result<std::string> resolvePassword(const std::string& passwordFile, const char* envPassword);

}  // namespace sandbox
