/*
 * Runs the request-and-decode path shared by commands whose answers are result pages, and strips
 * pieces of text from labels.
 */
#include "cmd/page.h"

#include "cmd/reactions.h"
#include "cmd/request.h"

namespace cmd {

std::optional<PageAnswer> requestPage(std::string_view method, std::string_view relUrl) {
  // A 400 answer is accepted like a 200, so the caller decides from the status.
  auto answer = requestOrReport(method, relUrl, {200, 400});
  if (!answer) return std::nullopt;
  Html page;
  if (auto error = decodeResultPage(answer->body, page)) {
    failedDecode(*error);
    return std::nullopt;
  }
  auto items = itemList(page);
  if (!items) {
    failedDecode(items.error());
    return std::nullopt;
  }
  return PageAnswer{answer->status, std::move(items).value()};
}

// Returning early for an empty piece avoids a search that would never advance.
// removeAll("Deployment Job Status:", "Deployment Job ") gives "Status:".
std::string removeAll(std::string_view text, std::string_view piece) {
  if (piece.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t from = 0;
  for (std::size_t at; (at = text.find(piece, from)) != std::string_view::npos;
       from = at + piece.size()) {
    out.append(text.substr(from, at - from));
  }
  out.append(text.substr(from));
  return out;
}

}  // namespace cmd
