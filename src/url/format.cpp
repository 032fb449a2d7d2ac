// Recomposition of a URL to text, and the pieces callers take from it.
#include "base/terminal_text.h"
#include "url/escape.h"
#include "url/url.h"

namespace url {

namespace {

// The written form when it is a valid escaping of the decoded text, else the
// decoded text escaped.
std::string escapedForm(const std::string& decoded, const std::string& raw, Part part) {
  // The written form is kept only when non-empty, valid for the part and decoding back exactly:
  // Path "/x" with RawPath "/%78" keeps "/%78", with "/y" gives "/x".
  if (!raw.empty() && validEncoded(raw, part)) {
    auto back = unescape(raw);
    if (back && back.value() == decoded) return raw;
  }
  return escape(decoded, part);
}

std::string userinfoText(const Userinfo& user, const std::string_view* mask) {
  std::string out = escape(user.username, Part::Userinfo);
  if (user.hasPassword) {
    out += ':';
    // The mask replaces any password, an empty one included, but only when hasPassword is set.
    out += mask ? std::string(*mask) : escape(user.password, Part::Userinfo);
  }
  return out;
}

std::string compose(const Url& u, const std::string_view* mask) {
  std::string out;
  if (!u.Scheme.empty()) out += u.Scheme + ":";
  // An opaque part takes the place of authority and path, so Path is not written.
  if (!u.Opaque.empty()) {
    out += u.Opaque;
  } else {
    if (!u.Scheme.empty() || !u.Host.empty() || u.User) {
      if (!u.Host.empty() || !u.Path.empty() || u.User) out += "//";
      if (u.User) out += userinfoText(*u.User, mask) + "@";
      out += u.Host;
    }
    std::string path = escapedPath(u);
    // A relative path would run into the host, so Host "h" with Path "p" gives "//h/p".
    if (!path.empty() && path[0] != '/' && !u.Host.empty()) out += '/';
    out += path;
  }
  // The query is written as stored, with no escaping or check.
  if (u.ForceQuery || !u.RawQuery.empty()) out += "?" + u.RawQuery;
  if (!u.Fragment.empty()) out.append("#").append(escapedForm(u.Fragment, u.RawFragment, Part::Fragment));
  return out;
}

// Splits host[:port]; the port is taken only when it is all digits.
std::pair<std::string_view, std::string_view> splitHostPort(std::string_view host) {
  std::string_view port;
  std::size_t colon = host.rfind(':');
  // Only digits, possibly none, may follow the last colon: "h:" gives "h" and ""; in "[::1]" that
  // colon is followed by "1]", so nothing splits.
  if (colon != std::string_view::npos && host.find_first_not_of("0123456789", colon + 1) == std::string_view::npos) {
    port = host.substr(colon + 1);
    host = host.substr(0, colon);
  }
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }
  return {host, port};
}

}  // namespace

std::string toString(const Url& u) { return compose(u, nullptr); }

std::string toStringMasked(const Url& u, std::string_view mask) { return compose(u, &mask); }

std::string shownMasked(const Url& u, std::string_view mask) { return base::printableText(compose(u, &mask)); }

std::string escapedPath(const Url& u) { return escapedForm(u.Path, u.RawPath, Part::Path); }

std::string hostname(const Url& u) { return std::string(splitHostPort(u.Host).first); }

std::string port(const Url& u) { return std::string(splitHostPort(u.Host).second); }

}  // namespace url
