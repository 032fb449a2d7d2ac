// Parsing of URLs and of path references.
#include "base/ascii.h"
#include "url/escape.h"
#include "url/url.h"

namespace url {

namespace {

bool hasControlByte(std::string_view text) {
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7f) return true;
  }
  return false;
}

bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the scheme at the start of text (letter, then letters, digits,
// "+", "-", "."; ended by ":"), 0 when there is none. A leading ":" is an
// error.
base::Result<std::size_t> schemeLength(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (isAlpha(c)) continue;
    if (isDigit(c) || c == '+' || c == '-' || c == '.') {
      if (i == 0) return std::size_t{0};
      continue;
    }
    if (c == ':') {
      if (i == 0) return base::Error{"missing protocol scheme"};
      return i;
    }
    return std::size_t{0};
  }
  return std::size_t{0};
}

// Splits "?query" off rest; a lone "?" at the end forces an empty query.
void takeQuery(std::string_view& rest, Url& u) {
  std::size_t q = rest.find('?');
  if (q == std::string_view::npos) return;
  if (q + 1 == rest.size()) {
    u.ForceQuery = true;
  } else {
    u.RawQuery = std::string(rest.substr(q + 1));
  }
  rest = rest.substr(0, q);
}

// Decodes a path or fragment; the written form is kept only when it differs
// from the standard escaping of the decoded one.
base::Status setDecoded(std::string_view written, Part part, std::string& decoded, std::string& raw) {
  auto text = unescape(written);
  if (!text) return text.error();
  decoded = std::move(text).value();
  raw = escape(decoded, part) == written ? "" : std::string(written);
  return std::nullopt;
}

bool validPort(std::string_view colonPort) {
  if (colonPort.empty()) return true;
  if (colonPort[0] != ':') return false;
  for (char c : colonPort.substr(1)) {
    if (!isDigit(c)) return false;
  }
  return true;
}

// Checks a host name (or the inside of an IPv6 literal): allowed characters
// and well-formed escapes.
base::Status checkHostName(std::string_view name) {
  for (std::size_t i = 0; i < name.size(); ++i) {
    unsigned char c = name[i];
    if (c == '%') {
      auto decoded = unescape(name.substr(i, 3));
      if (!decoded) return decoded.error();
      i += 2;
    } else if (c < 0x80 && !allowed(c, Part::Host)) {
      return base::Error{"invalid character " + quote(name.substr(i, 1)) + " in host name"};
    }
  }
  return std::nullopt;
}

// Validates host[:port] and returns it as written.
base::Result<std::string> parseHost(std::string_view host) {
  std::string_view name = host, colonPort;
  if (!host.empty() && host[0] == '[') {
    std::size_t close = host.rfind(']');
    if (close == std::string_view::npos) return base::Error{"missing ']' in host"};
    name = host.substr(1, close - 1);
    colonPort = host.substr(close + 1);
  } else if (std::size_t colon = host.rfind(':'); colon != std::string_view::npos) {
    name = host.substr(0, colon);
    colonPort = host.substr(colon);
  }
  if (!validPort(colonPort)) {
    return base::Error{"invalid port " + quote(colonPort) + " after host"};
  }
  if (auto err = checkHostName(name)) return *err;
  return std::string(host);
}

bool validUserinfo(std::string_view text) {
  for (unsigned char c : text) {
    if (!allowed(c, Part::Host) && c != '%' && c != '@') return false;
  }
  return true;
}

base::Result<Userinfo> parseUserinfo(std::string_view text) {
  if (!validUserinfo(text)) return base::Error{"invalid userinfo"};
  Userinfo user;
  std::size_t colon = text.find(':');
  auto name = unescape(text.substr(0, colon));
  if (!name) return name.error();
  user.username = std::move(name).value();
  if (colon != std::string_view::npos) {
    auto password = unescape(text.substr(colon + 1));
    if (!password) return password.error();
    user.password = std::move(password).value();
    user.hasPassword = true;
  }
  return user;
}

// Fills user information and host from the authority (between "//" and the
// path). The user information ends at the last "@".
base::Status parseAuthority(std::string_view authority, Url& u) {
  std::size_t at = authority.rfind('@');
  auto host = parseHost(at == std::string_view::npos ? authority : authority.substr(at + 1));
  if (!host) return host.error();
  if (at != std::string_view::npos) {
    auto user = parseUserinfo(authority.substr(0, at));
    if (!user) return user.error();
    u.User = std::move(user).value();
  }
  u.Host = std::move(host).value();
  return std::nullopt;
}

// Everything of parse but the control-byte check and the fragment.
base::Status parseBeforeFragment(std::string_view rest, Url& u) {
  auto schemeLen = schemeLength(rest);
  if (!schemeLen) return schemeLen.error();
  if (std::size_t n = schemeLen.value(); n > 0) {
    for (char c : rest.substr(0, n)) {
      u.Scheme += base::asciiLower(c);
    }
    rest = rest.substr(n + 1);
  }
  takeQuery(rest, u);
  if (rest.empty() || rest[0] != '/') {
    if (!u.Scheme.empty()) {
      // A rootless part after the scheme (as in "mailto:x") is opaque.
      u.Opaque = std::string(rest);
      return std::nullopt;
    }
    // "a:b" would read as a scheme; a relative path must not look like one.
    if (rest.substr(0, rest.find('/')).find(':') != std::string_view::npos) {
      return base::Error{"first path segment in URL cannot contain colon"};
    }
  }
  bool tripleSlash = rest.substr(0, 3) == "///";
  if (rest.substr(0, 2) == "//" && (!u.Scheme.empty() || !tripleSlash)) {
    std::string_view authority = rest.substr(2);
    std::size_t slash = authority.find('/');
    rest = slash == std::string_view::npos ? std::string_view{} : authority.substr(slash);
    if (auto err = parseAuthority(authority.substr(0, slash), u)) return err;
  }
  return setDecoded(rest, Part::Path, u.Path, u.RawPath);
}

// Runs one of the parsers on text and wraps its failure in the error form.
template <typename Body>
base::Result<Url> parseWith(std::string_view text, Body body) {
  auto fail = [&](const std::string& reason) { return base::Error{"parse " + quote(text) + ": " + reason}; };
  if (hasControlByte(text)) return fail("invalid control character in URL");
  std::size_t hash = text.find('#');
  Url u;
  if (auto err = body(text.substr(0, hash), u)) return fail(err->message);
  if (hash != std::string_view::npos) {
    if (auto err = setDecoded(text.substr(hash + 1), Part::Fragment, u.Fragment, u.RawFragment)) {
      return fail(err->message);
    }
  }
  return u;
}

}  // namespace

base::Result<Url> parse(std::string_view text) { return parseWith(text, parseBeforeFragment); }

base::Result<Url> parsePathReference(std::string_view text) {
  return parseWith(text, [](std::string_view rest, Url& u) {
    takeQuery(rest, u);
    return setDecoded(rest, Part::Path, u.Path, u.RawPath);
  });
}

bool validHost(std::string_view host) { return static_cast<bool>(parseHost(host)); }

}  // namespace url
