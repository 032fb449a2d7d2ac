/*
 * Turns a URL host into a 16-byte address without any name lookup, and decides whether a host
 * stays on this machine. parseAddress sends a host with a colon to parseV6 and any other host to
 * parseV4, which splits on dots and reads each part with parsePart.
 */
#include "http/address.h"

#include <arpa/inet.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/ascii.h"

namespace http {

using base::asciiLower;

namespace {

int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // 99 is above every base, so any other character rejects the part.
  return 99;
}

// One part of a numeric IPv4 host: decimal, octal after a leading "0",
// hexadecimal after "0x"; nothing when the text is not all such digits or
// the value needs more than 32 bits.
std::optional<std::uint32_t> parsePart(std::string_view text) {
  int base = 10;
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  } else if (text.size() >= 2 && text[0] == '0') {
    base = 8;
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    int digit = digitValue(c);
    if (digit >= base) return std::nullopt;
    value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
    // The check runs after each digit, so the 64-bit value never overflows: before a check it is
    // at most 0xffffffff times 16 plus 15.
    if (value > 0xffffffffu) return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

std::optional<Address> parseV4(std::string_view host) {
  std::vector<std::uint32_t> parts;
  for (;;) {
    std::size_t dot = host.find('.');
    auto part = parsePart(host.substr(0, dot));
    // A fifth part is refused, as is an empty part such as the one after a final dot.
    if (!part || parts.size() == 4) return std::nullopt;
    parts.push_back(*part);
    if (dot == std::string_view::npos) break;
    host.remove_prefix(dot + 1);
  }
  // Every part but the last is one byte; the last fills the rest.
  std::uint32_t value = 0;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    if (parts[i] > 0xff) return std::nullopt;
    value |= parts[i] << (8 * (3 - i));
  }
  // The last part gets the bits the other parts leave. With two parts restBits is 24, so "127.1"
  // puts 127 in the top byte and 1 in the low bits; a single part may use all 32 bits.
  const std::size_t restBits = 8 * (5 - parts.size());
  if (restBits < 32 && parts.back() >> restBits != 0) return std::nullopt;
  value |= parts.back();
  Address a{};
  // Zeros in the first ten bytes and 0xff in bytes 10 and 11 make the IPv4-mapped form that isV4
  // checks for.
  a[10] = a[11] = 0xff;
  for (int i = 0; i < 4; ++i) a[12 + i] = static_cast<unsigned char>(value >> (8 * (3 - i)));
  return a;
}

std::optional<Address> parseV6(std::string_view host) {
  // Everything from the first % on is dropped before inet_pton reads the text.
  std::string text(host.substr(0, host.find('%')));
  in6_addr v6;
  if (inet_pton(AF_INET6, text.c_str(), &v6) != 1) return std::nullopt;
  Address a{};
  std::memcpy(a.data(), &v6, 16);
  return a;
}

bool endsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

bool isV4(const Address& a) {
  static const unsigned char kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
  return std::memcmp(a.data(), kMapped, 12) == 0;
}

std::optional<Address> parseAddress(std::string_view host) {
  if (host.find(':') != std::string_view::npos) return parseV6(host);
  return parseV4(host);
}

bool isThisMachine(std::string_view host) {
  std::string name = asciiLower(host);
  if (!name.empty() && name.back() == '.') name.pop_back();
  if (name == "localhost" || endsWith(name, ".localhost")) return true;
  auto a = parseAddress(host);
  if (!a) return false;
  if (isV4(*a)) return (*a)[12] == 127 || ((*a)[12] == 0 && (*a)[13] == 0 && (*a)[14] == 0 && (*a)[15] == 0);
  static const Address kAny{};
  static const Address kLoopback = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  return *a == kAny || *a == kLoopback;
}

}  // namespace http
