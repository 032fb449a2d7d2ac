// The login file. Whatever decodes must write back to a file that decodes to
// the same record: the indented form and the compact form (the token
// request's body) both.
#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"
#include "session/client_json.h"

namespace {

// The login-file text of what `text` decodes to; the decode must succeed.
std::string reread(std::string_view text) {
  session::StoredSession client;
  fuzz::check(!session::decodeClientJson(text, client));
  return session::fileJson(client);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  session::StoredSession client;
  if (session::decodeClientJson(fuzz::asText(data, size), client)) return 0;
  const std::string file = session::fileJson(client);
  fuzz::check(reread(file) == file);
  fuzz::check(reread(session::compactJson(client, "pw")) == file);
  fuzz::check(reread(session::compactJson(client, "********")) == file);
  return 0;
}
