/*
 * Builds and prints the fixed failure reports of the commands. Each reaction returns 1, and the
 * text helpers let a command print the same lines while choosing its own exit status.
 */
#include "cmd/reactions.h"

#include "cmd/output.h"
#include "cmd/reason_phrase.h"

namespace cmd {

std::string unableToConnect(const PXClient& client) {
  return "Unable to connect to server '" + serverText(client) + "'.\n";
}

std::string responseCodeLine(int status) {
  return "Server returned response code " + std::to_string(status) + ": " +
         std::string(reasonPhrase(status)) + "\n";
}

std::string unexpectedStatusText(const PXClient& client, int status) {
  return unableToConnect(client) + responseCodeLine(status) +
         "Please, perform a new login before requesting any action.\n\n";
}

int failedLoad(const base::Error& error) {
  print(error.message + "\n");
  return 1;
}

int failedCall(const PXClient& client, const base::Error& error) {
  print(unableToConnect(client) + error.message + "\n\n");
  return 1;
}

int unexpectedStatus(const PXClient& client, int status) {
  print(unexpectedStatusText(client, status));
  return 1;
}

// The kind is copied once because it appears twice. For example, kind "project" and name ".."
// print "Invalid project name '..'", then "The project name cannot be '.' or '..'." and a blank
// line.
int invalidName(std::string_view kind, std::string_view name) {
  const std::string k(kind);
  print("Invalid " + k + " name '" + std::string(name) + "'\nThe " + k +
        " name cannot be '.' or '..'.\n\n");
  return 1;
}

int failedDecode(const base::Error& error) {
  print(error.message + "\n");
  return 1;
}

}  // namespace cmd
