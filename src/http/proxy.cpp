/*
 * Decides whether a request goes through a proxy. proxyFor picks the scheme's variable, then goes
 * direct for hosts on this machine and for hosts that NO_PROXY matches. bypassed splits NO_PROXY
 * on commas, lower-cases each trimmed entry and passes it to entryMatches. That function tries, in
 * order, the wildcard, a CIDR range, an exact address with an optional port, and a domain suffix.
 * Addresses are compared as 128-bit values from parseAddress.
 */
#include "http/proxy.h"

#include <cstring>
#include <optional>
#include <string_view>

#include "base/ascii.h"
#include "base/trim.h"
#include "http/address.h"

namespace http {

using base::asciiLower;
using base::equalsIgnoringCase;

namespace {

struct Range {
  Address base;
  int bits;  // prefix length in the 128-bit form
};

// NO_PROXY entries are separated by commas and may have blanks and tabs
// around them.
std::string_view trim(std::string_view text) { return base::trimSpace(text, " \t"); }

std::optional<Range> parseCidr(std::string_view text) {
  std::size_t slash = text.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  auto base = parseAddress(text.substr(0, slash));
  std::string_view digits = text.substr(slash + 1);
  if (!base || digits.empty() || digits.size() > 3 ||
      digits.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  int bits = std::stoi(std::string(digits));
  int offset = isV4(*base) && text.find(':') == std::string_view::npos ? 96 : 0;
  if (bits > 128 - offset) return std::nullopt;
  return Range{*base, bits + offset};
}

bool inRange(const Address& a, const Range& r) {
  int whole = r.bits / 8;
  if (std::memcmp(a.data(), r.base.data(), whole) != 0) return false;
  int rest = r.bits % 8;
  if (rest == 0) return true;
  unsigned mask = (0xffu << (8 - rest)) & 0xffu;
  return (a[whole] & mask) == (r.base[whole] & mask);
}

bool endsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Splits "host:port" or "[v6]:port"; a text with several colons and no
// brackets is all host.
std::pair<std::string_view, std::string_view> splitHostPort(std::string_view text) {
  // "[v6]:port" yields the bracket contents and the text after ':'. Anything other than ':' after
  // the bracket leaves the port empty.
  if (!text.empty() && text[0] == '[') {
    std::size_t close = text.find(']');
    if (close != std::string_view::npos) {
      std::string_view rest = text.substr(close + 1);
      return {text.substr(1, close - 1), rest.empty() || rest[0] != ':' ? "" : rest.substr(1)};
    }
  }
  std::size_t colon = text.find(':');
  // A bare IPv6 address such as "2001:db8::5" has several colons, so it is all host.
  if (colon == std::string_view::npos || text.find(':', colon + 1) != std::string_view::npos) {
    return {text, ""};
  }
  return {text.substr(0, colon), text.substr(colon + 1)};
}

// Whether one NO_PROXY entry (trimmed, lower case) covers host and port.
bool entryMatches(std::string_view entry, const std::string& host, const std::string& port,
                  const std::optional<Address>& ip) {
  if (entry == "*") return true;
  // Checked before splitHostPort, so a "/n" entry is never read as a host name.
  if (auto range = parseCidr(entry)) return ip && inRange(*ip, *range);
  auto [name, entryPort] = splitHostPort(entry);
  if (!entryPort.empty() && entryPort != port) return false;
  if (auto entryIp = parseAddress(name)) return ip && *ip == *entryIp;
  // "*.example.com" becomes ".example.com", which matches only sub-domains.
  if (name.substr(0, 2) == "*.") name.remove_prefix(1);
  if (name.empty()) return false;
  if (name[0] == '.') return endsWith(host, name);
  return host == name ||
         (host.size() > name.size() && host[host.size() - name.size() - 1] == '.' && endsWith(host, name));
}

bool bypassed(std::string_view noProxy, const std::string& host, const std::string& port) {
  std::optional<Address> ip = parseAddress(host);
  while (!noProxy.empty()) {
    std::size_t comma = noProxy.find(',');
    // Blank entries, as in " , ,", are skipped.
    std::string entry = asciiLower(trim(noProxy.substr(0, comma)));
    noProxy = comma == std::string_view::npos ? "" : noProxy.substr(comma + 1);
    if (!entry.empty() && entryMatches(entry, host, port, ip)) return true;
  }
  return false;
}

// An empty upper-case value counts as unset and falls through to the lower-case name.
std::string firstSet(const Environment& env, std::string_view upper, std::string_view lowerName) {
  std::string value = env(upper);
  return value.empty() ? env(lowerName) : value;
}

}  // namespace

std::string proxyFor(const url::Url& u, const Environment& env) {
  const bool https = equalsIgnoringCase(u.Scheme, "https");
  std::string proxy = https ? firstSet(env, "HTTPS_PROXY", "https_proxy") : firstSet(env, "HTTP_PROXY", "http_proxy");
  if (proxy.empty()) return "";

  // Lower-cased to match the lower-cased NO_PROXY entries.
  std::string host = asciiLower(url::hostname(u));
  std::string port = url::port(u);
  if (port.empty()) port = https ? "443" : "80";
  // Checked before NO_PROXY, so no entry can send a request for this machine to the proxy.
  if (isThisMachine(host)) return "";
  if (bypassed(firstSet(env, "NO_PROXY", "no_proxy"), host, port)) return "";

  return proxy.find("://") == std::string::npos ? "http://" + proxy : proxy;
}

}  // namespace http
