// px-sandbox: a stand-in Plexaro server on 127.0.0.1 for trying px and for
// its end-to-end tests. See --help.
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "builtin_fixture.h"
#include "fixture.h"
#include "options.h"
#include "request_log.h"
#include "routes.h"
#include "server.h"

namespace {

// Each start-up failure after the command line is printed to stderr and ends with status 1.
int fail(const std::string& message) {
  std::cerr << "px-sandbox: " << message << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // A wrong command line exits with 2 and a usage hint before any file is read.
  auto options = sandbox::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!options) {
    std::cerr << "px-sandbox: " << options.error().message << "\nRun 'px-sandbox --help' for usage.\n";
    return 2;
  }
  const sandbox::Options& o = options.value();
  if (o.help) {
    std::cout << sandbox::helpText();
    return 0;
  }

  // The built-in fixture passes through the same parser as a user's file, so an error in it also
  // stops start-up.
  auto fixture =
      o.fixtureFile.empty() ? sandbox::parseFixture(sandbox::kBuiltinFixture) : sandbox::loadFixtureFile(o.fixtureFile);
  if (!fixture) return fail(fixture.error().message);
  // getenv returns null when the variable is unset; resolvePassword turns that into the empty
  // password.
  auto password = sandbox::resolvePassword(o.passwordFile, std::getenv("PX_SANDBOX_PASSWORD"));
  if (!password) return fail(password.error().message);
  // Stays null without --request-log, and serve then receives a null pointer.
  std::unique_ptr<sandbox::RequestLog> log;
  if (!o.requestLog.empty()) {
    auto opened = sandbox::RequestLog::open(o.requestLog);
    if (!opened) return fail(opened.error().message);
    log = std::move(opened.value());
  }

  // The fixture is moved into Routes, and the base path is given to both Routes and serve.
  sandbox::Routes routes(std::move(fixture.value()), {o.username, std::move(password.value())}, o.basePath);
  if (auto error = sandbox::serve(routes, log.get(), o.port, o.basePath)) return fail(error->message);
  return 0;
}
