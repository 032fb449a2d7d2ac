#include "cmd/reactions.h"

#include "cmd/output.h"

namespace cmd {

std::string unableToConnect(const PXClient& client) {
  return "Unable to connect to server '" + serverText(client) + "'.\n";
}

int failedLoad(const base::Error& error) {
  print(error.message + "\n");
  return 1;
}

int failedCall(const PXClient& client, const base::Error& error) {
  print(unableToConnect(client) + error.message + "\n\n");
  return 1;
}

int unexpectedStatus(const PXClient& client) {
  print(unableToConnect(client) + "Please, perform a new login before requesting any action.\n\n");
  return 1;
}

int failedDecode(const base::Error& error) {
  print(error.message + "\n");
  return 1;
}

}  // namespace cmd
