// Checks of the header lines of an answer as they arrive. libcurl takes a
// header block that the connection cuts off before its blank line as a
// whole answer, and reads the first of several Content-Length values.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace http {

class HeaderBlocks {
 public:
  // One header line as received, line break included. A status line
  // ("HTTP/...") opens a block: an interim (1xx) answer and the final one
  // have a block each. Fails when the block's Content-Length values are not
  // all one number.
  base::Status line(std::string_view text);

  // Whether a block was opened and the last one ended with its blank line.
  bool complete() const { return opened_ && ended_; }

 private:
  base::Status contentLength(std::string_view value);

  bool opened_ = false;
  bool ended_ = false;
  std::optional<std::string> length_;  // digits without leading zeros, from the block's first value
};

}  // namespace http
