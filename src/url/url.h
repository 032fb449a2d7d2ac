// The URL record: parsing, recomposition, escaping and resolution of the
// references that requests use below a server's base URL.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace url {

// User information of an authority; the password may be present but empty.
struct Userinfo {
  std::string username{};
  std::string password{};
  bool hasPassword = false;
};

// A URL taken apart. Path and Fragment are decoded; RawPath and RawFragment
// hold the written form only when it differs from the standard escaping.
// (The empty member initialisers keep designated initialisers free of
// missing-initialiser warnings.)
struct Url {
  std::string Scheme{}, Opaque{};
  std::optional<Userinfo> User{};
  std::string Host{}, Path{}, RawPath{};
  bool ForceQuery = false;
  std::string RawQuery{}, Fragment{}, RawFragment{};
};

// Parses a URL, absolute or relative. Errors read `parse "<text>": <reason>`.
base::Result<Url> parse(std::string_view text);

// The URL as text.
std::string toString(const Url& u);

// The URL as text with the password of the user information replaced by mask.
std::string toStringMasked(const Url& u, std::string_view mask);

// toStringMasked as shown in a message outside quotes: a query (kept as
// written) or a record written by hand shown as a terminal may be given it,
// its controls and bytes that are not UTF-8 as U+FFFD (base::printableText).
std::string shownMasked(const Url& u, std::string_view mask);

// RawPath when it is a valid escaping of Path, else Path escaped.
std::string escapedPath(const Url& u);

// A reference below a server: only path, "?" query and "#" fragment (no
// scheme or authority is looked for, so "//ws/x" is a path); bad "%" escapes
// and control characters are refused with the same error form as parse.
base::Result<Url> parsePathReference(std::string_view text);

// Scheme, user info and host of `base`; path of `ref` with dot segments
// removed; query and fragment of `ref`.
Url resolveOnServer(const Url& base, const Url& ref);

// Removes "." and ".." segments (RFC 3986 section 5.2.4).
std::string removeDotSegments(std::string_view path);

// Whether a decoded segment is "." or "..": one that resolution removes
// (written as is) or that a server may remove after decoding (escaped).
bool isDotSegment(std::string_view segment);

// Whether `host` (host or host ":" port, as Url::Host holds it) is one that
// parse accepts: a record built by hand may hold any text there.
bool validHost(std::string_view host);

// The host without port and without IPv6 brackets.
std::string hostname(const Url& u);

// The port digits, "" when there is none.
std::string port(const Url& u);

}  // namespace url
