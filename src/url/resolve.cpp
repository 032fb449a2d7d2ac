// Resolution of a path reference against a server's base URL.
#include "url/url.h"

namespace url {

namespace {

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Drops the last segment of out and the "/" before it.
void dropLastSegment(std::string& out) {
  std::size_t slash = out.rfind('/');
  out.erase(slash == std::string::npos ? 0 : slash);
}

}  // namespace

std::string removeDotSegments(std::string_view in) {
  std::string out;
  while (!in.empty()) {
    if (startsWith(in, "../")) {
      in.remove_prefix(3);
    } else if (startsWith(in, "./") || startsWith(in, "/./")) {
      in.remove_prefix(2);
    } else if (in == "/.") {
      in = "/";
    } else if (startsWith(in, "/../")) {
      in.remove_prefix(3);
      dropLastSegment(out);
    } else if (in == "/..") {
      in = "/";
      dropLastSegment(out);
    } else if (in == "." || in == "..") {
      in = {};
    } else {
      std::size_t end = in.find('/', 1);
      if (end == std::string_view::npos) end = in.size();
      out.append(in.substr(0, end));
      in.remove_prefix(end);
    }
  }
  return out;
}

bool isDotSegment(std::string_view segment) { return segment == "." || segment == ".."; }

Url resolveOnServer(const Url& base, const Url& ref) {
  Url u;
  u.Scheme = base.Scheme;
  u.User = base.User;
  u.Host = base.Host;
  // Dot segments are removed from the written path, so that an escaped "/"
  // or "." keeps its meaning; the result is decoded again.
  std::string written = removeDotSegments(escapedPath(ref));
  if (auto decoded = parsePathReference(written)) {
    u.Path = decoded.value().Path;
    u.RawPath = decoded.value().RawPath;
  } else {
    u.Path = removeDotSegments(ref.Path);
  }
  u.ForceQuery = ref.ForceQuery;
  u.RawQuery = ref.RawQuery;
  u.Fragment = ref.Fragment;
  u.RawFragment = ref.RawFragment;
  return u;
}

}  // namespace url
