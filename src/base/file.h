// Files replaced without ever leaving a partly written one, read whole,
// and paths cleaned lexically.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace base {

// `path` cleaned lexically: repeated slashes collapsed, "." dropped, ".."
// resolved against the segment before it.
std::string cleanPath(std::string_view path);

// The whole content of the file at `path`, or nothing when it cannot be read.
std::optional<std::string> readWholeFile(const std::string& path);

// Replaces the file at `path` (or, when `path` is a symbolic link, the file
// it points to) by `content` without ever leaving a partly written file: the
// bytes go to a temporary file beside it, are flushed to disk, and the
// temporary file is renamed over the old one. A new file gets mode 0600; an
// existing one keeps its owner, its group and its mode, narrowed to at most
// 0600. An existing file that may not be written is left as it is (the
// failure of opening it); one in a folder that takes no new file, or whose
// owner a new file cannot have, is rewritten in place instead.
base::Status replaceFileAtomically(const std::string& path, std::string_view content);

// Deletes the file at `path`; a failure reads "remove PATH: REASON".
base::Status removeFile(const std::string& path);

}  // namespace base
