// The result page and the item list read from it.
#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"
#include "session/result_page.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  session::Html page;
  if (session::decodeResultPage(fuzz::asText(data, size), page)) return 0;
  (void)session::itemList(page);
  return 0;
}
