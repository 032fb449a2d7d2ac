/*
 * Turns the program's arguments into Options, resolves the accepted password and holds the usage
 * text. parseOptions reads the arguments once, left to right. Each flag other than help takes its
 * value either after '=' or from the next argument, and a repeated flag overwrites the earlier
 * value. The base path is checked only after the loop, so the last value given is the one
 * validated. resolvePassword is independent of the flags except for the file name it receives.
 */
#include "options.h"

#include <charconv>
#include <optional>
#include <utility>

#include "file_text.h"

namespace sandbox {
namespace {

// from_chars reads an optional '-' but not '+'. So "-1" parses and then fails the range check,
// "+80" and "" fail to parse, and "8080x" fails because it stops early. 0 is accepted.
base::Result<int> parsePort(const std::string& text) {
  int port = -1;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, port);
  if (text.empty() || ec != std::errc() || ptr != end || port < 0 || port > 65535) {
    return base::Error{"invalid port '" + text + "': expected a number from 0 to 65535"};
  }
  return port;
}

// Splits "--name=value" into name and value; a plain "--name" has no value.
std::pair<std::string, std::optional<std::string>> splitFlag(const std::string& arg) {
  // Only arguments that begin with "--" are split, at the first '='. "--fixture=a=b" gives the
  // value "a=b", "--base-path=" gives an empty value, and "-h=1" stays whole, so it is later
  // refused as unknown.
  size_t eq = arg.find('=');
  if (arg.rfind("--", 0) != 0 || eq == std::string::npos) return {arg, std::nullopt};
  return {arg.substr(0, eq), arg.substr(eq + 1)};
}

}  // namespace

base::Result<Options> parseOptions(const std::vector<std::string>& args) {
  Options options;
  for (size_t i = 0; i < args.size(); ++i) {
    auto [name, inlineValue] = splitFlag(args[i]);
    // Help does not end the loop, so "--help --bogus" is still a command-line error. "--help=yes"
    // is refused because it carries a value.
    if (name == "--help" || name == "-h") {
      if (inlineValue) return base::Error{"flag " + name + " takes no value"};
      options.help = true;
      continue;
    }
    // After this chain a null target can only mean --port, since every other name has already
    // returned.
    std::string* target = nullptr;
    if (name == "--base-path")
      target = &options.basePath;
    else if (name == "--fixture")
      target = &options.fixtureFile;
    else if (name == "--username")
      target = &options.username;
    else if (name == "--password-file")
      target = &options.passwordFile;
    else if (name == "--request-log")
      target = &options.requestLog;
    else if (name == "--password") {
      return base::Error{"there is no --password flag: use --password-file or PX_SANDBOX_PASSWORD"};
    } else if (name != "--port") {
      return base::Error{"unknown argument '" + args[i] + "'"};
    }
    std::string value;
    // The next argument is taken as it stands, even when it begins with "--". The index is
    // advanced so that the argument is not read again as a flag.
    if (inlineValue) {
      value = *inlineValue;
    } else if (i + 1 < args.size()) {
      value = args[++i];
    } else {
      return base::Error{"flag " + name + " needs a value"};
    }
    if (target) {
      *target = value;
      continue;
    }
    // parsePort's message is passed up unchanged, so main reports it with exit status 2.
    auto port = parsePort(value);
    if (!port) return port.error();
    options.port = port.value();
  }
  // An empty base path is allowed and puts the services at the root. "Halvorin" without a leading
  // slash is refused, while "/x" is accepted.
  if (!options.basePath.empty() && options.basePath[0] != '/') {
    return base::Error{"invalid base path '" + options.basePath + "': it must be empty or begin with '/'"};
  }
  return options;
}

// A named file always wins, even when the environment variable is set; a null envPassword gives
// "". Only one line break is removed: "secret\r\n" becomes "secret", "secret\n\n" becomes
// "secret\n", and a lone trailing "\r" is kept.
base::Result<std::string> resolvePassword(const std::string& passwordFile, const char* envPassword) {
  if (passwordFile.empty()) return std::string(envPassword ? envPassword : "");
  auto content = readFileText(passwordFile);
  if (!content) return base::Error{"cannot read password file '" + passwordFile + "': " + content.error().message};
  std::string password = std::move(content.value());
  if (password.ends_with("\r\n")) {
    password.resize(password.size() - 2);
  } else if (password.ends_with('\n')) {
    password.pop_back();
  }
  return password;
}

// The text restates the defaults in Options and the members the fixture reader accepts; a change
// to either one leaves this text out of date until it is edited too.
std::string helpText() {
  return R"(Usage: px-sandbox [flags]

A stand-in Plexaro server for trying px and for tests. It listens on 127.0.0.1
only, keeps everything in memory and answers the web services px calls below
<base-path>/ws/ from a fixture of servers, projects and job plans.

On start it prints one line, "px-sandbox listening on http://127.0.0.1:<port><base-path>",
and then serves until it receives SIGTERM or SIGINT (Ctrl-C).

Flags:
  --port N              Port to listen on (default 9090). 0 picks a free port;
                        read the chosen one from the start line.
  --base-path P         Path below which the web services live (default /Halvorin).
                        Empty or beginning with "/". Requests go to P/ws/...
  --fixture FILE        JSON file with the data to serve, in place of the built-in
                        fixture (see "Fixture" below).
  --username U          User name that may log in (default "pxadmin").
  --password-file F     File holding the accepted password (one trailing line
                        break is dropped). Without it the password comes from the
                        environment variable PX_SANDBOX_PASSWORD, and without that
                        it is the empty password. There is deliberately no flag
                        that takes the password itself, and it is never printed.
  --request-log FILE    Append one JSON line per request received: method, path
                        (as sent, still escaped), query (raw), headers, body and
                        the status answered. The file is readable by its owner
                        only. The password in a token request's body is logged
                        as "********"; the value of the Authorization header (the
                        session token) is logged as received. The body of a GET
                        request is not read by the HTTP layer and is logged as
                        empty; its Content-Length header is logged.
  -h, --help            Show this text.

Pointing px at it:
  px-sandbox --port 9090 &
  px login --url http://127.0.0.1:9090/Halvorin --username pxadmin
  px listServers

Fixture:
  A JSON object with three arrays; every member other than the names marked
  required may be left out (empty text, 0 or false is then served).
  {
    "servers": [{
      "hostname": "web01",                (required; the server's name in paths)
      "displayname": "Web server 1", "hostnames": ["web01", "web01-backup"],
      "product": "Linux", "version": "5.15", "serverEnabled": true,
      "buildStore": "...", "optlock": 1,
      "environmentProperties": [{"id": 1, "key": "K", "value": "V"}],
      "pluginDataSet": {"id": 1, "pluginData": "..."},
      "installations": [{
        "name": "app",                     (required)
        "id": 101, "envTypeName": "Production",
        "envType": {"name": "PROD", "live": "true", "configurationApprovalGroup": "..."},
        "environmentEnabled": true, "hostname": "...", "owner": "...",
        "serverDisplayName": "...", "snapshotsPath": "...", "validated": true, "optlock": 1
      }]
    }],
    "projects": [{
      "name": "shop",                      (required)
      "description": "...", "enabled": true, "createDate": "...", "logDirectory": "...",
      "orchestrationFileName": "...", "optlock": 1,
      "owner": {"username": "...", "firstname": "...", "lastname": "...", "email": "...",
                "description": "...", "enabled": true, "sourceType": false, "optlock": 1},
      "pluginDataSet": {"id": 2, "pluginData": "..."},
      "packages": ["rel-6", "rel-7"],      (the last one is the latest)
      "targets": ["web01.app.prod"]        (SERVER.INSTALLATION.CONFIGURATION)
    }],
    "jobPlans": [{"id": 7, "name": "...", "description": "...", "planData": "...", "securityName": "..."}]
  }
  A server is found in a path by its hostname, any of its hostnames or its
  display name. Unknown members are refused, so a typing error shows at start,
  and so are two servers with one hostname, two projects with one name, two
  installations of a server with one name and two job plans with one id.

Exit status: 0 after a stop by signal, 1 when it cannot start (fixture,
password file, request log or port), 2 for a wrong command line.
)";
}

}  // namespace sandbox
