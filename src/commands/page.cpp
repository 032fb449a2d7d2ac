#include "commands/page.h"

#include "commands/request.h"

namespace commands {

std::optional<PageAnswer> requestPage(Context& context, std::string_view method, std::string_view relUrl) {
  auto answer = requestOrReport(context, method, relUrl, {200, 400});
  if (!answer) return std::nullopt;
  session::Html page;
  if (auto error = session::decodeResultPage(answer->body, page)) {
    failedDecode(context, *error);
    return std::nullopt;
  }
  auto items = session::itemList(page);
  if (!items) {
    failedDecode(context, items.error());
    return std::nullopt;
  }
  return PageAnswer{answer->status, std::move(items).value()};
}

std::string removeAll(std::string_view text, std::string_view piece) {
  if (piece.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t from = 0;
  for (std::size_t at; (at = text.find(piece, from)) != std::string_view::npos; from = at + piece.size()) {
    out.append(text.substr(from, at - from));
  }
  out.append(text.substr(from));
  return out;
}

}  // namespace commands
