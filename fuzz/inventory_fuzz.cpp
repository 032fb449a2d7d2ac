// The inventory documents. The first byte picks the document (modulo 4:
// servers, projects, job plans, environments); the rest is the body.
#include <cstddef>
#include <cstdint>

#include "cmd/inventory.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view body = fuzz::asText(data + 1, size - 1);
  switch (data[0] % 4) {
    case 0: {
      cmd::Servers out;
      (void)cmd::decodeServers(body, out);
      break;
    }
    case 1: {
      cmd::Projects out;
      (void)cmd::decodeProjects(body, out);
      break;
    }
    case 2: {
      cmd::JobPlans out;
      (void)cmd::decodeJobPlans(body, out);
      break;
    }
    default: {
      cmd::Environments out;
      (void)cmd::decodeEnvironments(body, out);
      break;
    }
  }
  return 0;
}
