/*
 * Watches header lines as libcurl delivers them. A status line starts a block and forgets the
 * previous block's length, and a blank line marks the block ended. Each Content-Length line is
 * checked against the first value seen in its block. complete() holds only once a block has opened
 * and the latest one has reached its blank line.
 */
#include "http/header_block.h"

#include "base/ascii.h"
#include "base/trim.h"
#include "url/escape.h"

namespace http {

using base::equalsIgnoringCase;

namespace {

// Header names and list entries may have blanks and tabs around them.
std::string_view trim(std::string_view text) { return base::trimSpace(text, " \t"); }

// Removes every trailing CR and LF, so "\r\n" and bare "\n" endings both leave the bare line, and
// a blank line becomes empty.
std::string_view withoutLineBreak(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

}  // namespace

base::Status HeaderBlocks::line(std::string_view text) {
  text = withoutLineBreak(text);
  if (text.starts_with("HTTP/")) {
    opened_ = true;
    ended_ = false;
    length_.reset();
    return std::nullopt;
  }
  if (text.empty()) {
    ended_ = true;
    return std::nullopt;
  }
  std::size_t colon = text.find(':');
  // Only Content-Length is checked, with the name compared ignoring case and surrounding blanks; a
  // line without a colon is ignored.
  if (colon != std::string_view::npos && equalsIgnoringCase(trim(text.substr(0, colon)), "Content-Length")) {
    return contentLength(text.substr(colon + 1));
  }
  return std::nullopt;
}

// A value may list the length more than once ("9, 9"); every entry must be
// the same number.
base::Status HeaderBlocks::contentLength(std::string_view value) {
  const std::string_view whole = trim(value);
  while (true) {
    std::size_t comma = value.find(',');
    std::string_view entry = trim(value.substr(0, comma));
    // An empty entry fails, so "9," or an empty value is refused. The error quotes the whole
    // trimmed value, not just the bad entry.
    if (entry.empty() || entry.find_first_not_of("0123456789") != std::string_view::npos) {
      return base::Error{"invalid Content-Length " + url::quote(whole) + " in the response"};
    }
    // Leading zeros are dropped, so "009" and "9" compare equal, and "000" becomes "0".
    std::size_t first = entry.find_first_not_of('0');
    std::string digits(first == std::string_view::npos ? "0" : entry.substr(first));
    // The first entry in the block fixes length_, and later entries and lines must match it: "9,
    // 09" passes, while "9, 10" fails.
    if (!length_) length_ = digits;
    if (*length_ != digits) {
      return base::Error{"conflicting Content-Length values " + url::quote(*length_) + " and " + url::quote(digits) +
                         " in the response"};
    }
    if (comma == std::string_view::npos) return std::nullopt;
    value.remove_prefix(comma + 1);
  }
}

}  // namespace http
