// The inventory documents. The first byte picks the document (modulo 4:
// servers, projects, job plans, environments); the rest is the body. A
// server list is also fed in pieces (1 to 64 bytes, by the first byte): it
// must give the same servers and the same result as the whole.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_input.h"
#include "session/inventory.h"
#include "whole_documents.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view body = fuzz::asText(data + 1, size - 1);
  switch (data[0] % 4) {
    case 0: {
      session::Servers out;
      const base::Status whole = session::decodeServers(body, out);
      const std::size_t pieceSize = 1 + data[0] / 4;
      std::size_t index = 0;
      bool same = true;
      const auto feed = session::serverFeed([&](session::Server&& server) {
        same = same && index < out.server.size() && server.displayname == out.server[index].displayname &&
               server.hostnames == out.server[index].hostnames && server.optlock == out.server[index].optlock;
        ++index;
      });
      for (std::size_t at = 0; at < body.size(); at += pieceSize) feed->feed(body.substr(at, pieceSize));
      const base::Status pieces = feed->finish();
      const auto message = [](const base::Status& s) { return s ? s->message : std::string(); };
      if (!same || index != out.server.size() || message(whole) != message(pieces)) __builtin_trap();
      break;
    }
    case 1: {
      session::Projects out;
      (void)session::decodeProjects(body, out);
      break;
    }
    case 2: {
      session::JobPlans out;
      (void)session::decodeJobPlans(body, out);
      break;
    }
    default: {
      session::Environments out;
      (void)session::decodeEnvironments(body, out);
      break;
    }
  }
  return 0;
}
