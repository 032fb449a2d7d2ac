// The URL parser and the resolver. The input up to the first NUL is parsed as
// a URL (the base), the rest as a path reference (the whole input when there
// is no NUL); then the reference is resolved on the base. The reference text
// also serves as query words and as a path for dot-segment removal.
#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"
#include "url/escape.h"
#include "url/url.h"

namespace {

using fuzz::check;

// The text of a parsed URL parses again, to a URL with the same text.
void checkRecomposition(const std::string& text) {
  auto again = url::parse(text);
  check(again.ok());
  check(url::toString(again.value()) == text);
}

// Removing dot segments leaves none to remove.
void checkDotFree(std::string_view path) {
  const std::string once = url::removeDotSegments(path);
  check(url::removeDotSegments(once) == once);
}

void fuzzBase(const url::Url& base) {
  const std::string text = url::toString(base);
  (void)url::toStringMasked(base, "********");
  (void)url::hostname(base);
  (void)url::port(base);
  if (!base.Scheme.empty()) checkRecomposition(text);
}

void fuzzReference(const url::Url& ref) {
  // The escaped path reads back as the same path.
  auto again = url::parsePathReference(url::escapedPath(ref));
  check(again.ok());
  check(again.value().Path == ref.Path);
}

void fuzzResolution(const url::Url& base, const url::Url& ref) {
  const url::Url resolved = url::resolveOnServer(base, ref);
  check(resolved.Scheme == base.Scheme && resolved.Host == base.Host);
  const std::string path = url::escapedPath(resolved);
  check(url::removeDotSegments(path) == path);
  // On a server base the request URL is a URL of that server.
  const std::string text = url::toString(resolved);
  if (!base.Scheme.empty() && !base.Host.empty() && base.Opaque.empty()) {
    checkRecomposition(text);
    check(url::parse(text).value().Host == base.Host);
  }
}

// A query value escaped for a request stays one whole value of the query
// and decodes back to the words; a segment stays one segment of the path.
void fuzzQuery(std::string_view words) {
  const std::string value = url::escape(words, url::Part::QueryValue);
  auto ref = url::parsePathReference("p?v=" + value);
  check(ref.ok());
  check(ref.value().RawQuery == "v=" + value);
  check(value.find_first_of("&+#?") == std::string::npos);
  check(url::unescape(value).value() == words);

  const std::string segment = url::escape(words, url::Part::Segment);
  auto path = url::parsePathReference("p/" + segment + "/q");
  check(path.ok());
  check(path.value().Path == "p/" + std::string(words) + "/q");
  check(segment.find_first_of("/?#") == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = fuzz::asText(data, size);
  const std::size_t nul = input.find('\0');
  const std::string_view baseText = input.substr(0, nul);
  const std::string_view refText = nul == std::string_view::npos ? input : input.substr(nul + 1);

  checkDotFree(refText);
  fuzzQuery(refText);
  auto base = url::parse(baseText);
  if (base) fuzzBase(base.value());
  auto ref = url::parsePathReference(refText);
  if (ref) fuzzReference(ref.value());
  if (base && ref) fuzzResolution(base.value(), ref.value());
  return 0;
}
