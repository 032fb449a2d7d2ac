#include "url/typed_password.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "base/terminal_text.h"
#include "url/escape.h"

namespace url {
namespace {

// A part of a text: [begin, end).
struct Span {
  std::size_t begin;
  std::size_t end;
};

std::string replaceSpan(std::string_view text, std::optional<Span> span, std::string_view mask) {
  if (!span) return std::string(text);
  std::string out(text.substr(0, span->begin));
  out.append(mask).append(text.substr(span->end));
  return out;
}

// The password as the parser finds it: in the authority, which ends at the
// first "/", "?" or "#", between the first ":" and the last "@".
std::optional<Span> parsedPasswordSpan(std::string_view text) {
  std::size_t start = text.find("//");
  if (start == std::string_view::npos) return std::nullopt;
  start += 2;
  std::size_t end = text.find_first_of("/?#", start);
  std::string_view authority = text.substr(start, end == std::string_view::npos ? end : end - start);
  std::size_t at = authority.rfind('@');
  if (at == std::string_view::npos) return std::nullopt;
  std::size_t colon = authority.substr(0, at).find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  return Span{start + colon + 1, start + at};
}

// The widest reading of a typed password (see maskTypedPassword).
std::optional<Span> typedPasswordSpan(std::string_view text) {
  std::size_t start = text.find("//");
  if (start == std::string_view::npos) return std::nullopt;
  start += 2;
  std::size_t at = text.rfind('@');
  if (at == std::string_view::npos || at < start) return std::nullopt;
  std::size_t colon = text.substr(start, at - start).find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  if (text.substr(start, colon).find_first_of("/?#") != std::string_view::npos) return std::nullopt;
  return Span{start + colon + 1, at};
}

bool isSchemeText(std::string_view text) {
  if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return false;
  for (char c : text) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
  }
  return true;
}

// Where the parser sees a port: the position of the ":" between the host and
// the port in the authority that follows "scheme://" or a leading "//"; npos
// when there is no authority or it has no port. A ":" inside a bracketed IP
// literal belongs to the host.
std::size_t portColon(std::string_view text) {
  std::size_t start = std::string_view::npos;
  if (text.starts_with("//")) {
    start = 2;
  } else if (std::size_t colon = text.find(':'); colon != std::string_view::npos &&
                                                 isSchemeText(text.substr(0, colon)) &&
                                                 text.substr(colon + 1, 2) == "//") {
    start = colon + 3;
  }
  if (start == std::string_view::npos) return std::string_view::npos;
  const std::size_t end = std::min(text.find_first_of("/?#", start), text.size());
  const std::string_view authority = text.substr(start, end - start);
  std::size_t host = authority.rfind('@');
  host = host == std::string_view::npos ? 0 : host + 1;
  if (authority.substr(host).starts_with('[')) {
    const std::size_t close = authority.find(']', host);
    if (close == std::string_view::npos) return std::string_view::npos;
    host = close;
  }
  const std::size_t colon = authority.find(':', host);
  return colon == std::string_view::npos ? colon : start + colon;
}

}  // namespace

std::string maskParsedPassword(std::string_view text, std::string_view mask) {
  return base::printableText(replaceSpan(text, parsedPasswordSpan(text), mask));
}

std::string maskTypedPassword(std::string_view text, std::string_view mask) {
  return replaceSpan(text, typedPasswordSpan(text), mask);
}

base::Result<Url> parseKeepingPasswordHidden(std::string_view text, std::string_view mask) {
  auto parsed = parse(text);
  const std::optional<Span> typed = typedPasswordSpan(text);
  if (!typed) return parsed;
  const std::string shown = replaceSpan(text, typed, mask);
  if (!parsed) {
    // The masked text fails for the same reason when the fault lies outside
    // the password; when it parses, the fault was in the password.
    auto again = parse(shown);
    if (!again) return again.error();
    return base::Error{"parse " + quote(shown) + ": invalid userinfo"};
  }
  // A password that the parser took for a port, followed by a path, query or
  // fragment, would be shown and used as such.
  const Url& u = parsed.value();
  const bool readAsPort = typed->begin - 1 == portColon(text);
  if (readAsPort && (!u.User || !u.User->hasPassword)) {
    return base::Error{"parse " + quote(shown) +
                       ": ambiguous user information (percent-encode \"/\", \"?\" and \"#\" in "
                       "the password, and any \"@\" after the host)"};
  }
  return parsed;
}

}  // namespace url
