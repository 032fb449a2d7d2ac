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

// `path` with symbolic links followed until a path that is not one (or does
// not exist).
std::string followLinks(std::string path);

// The content of the regular file at `path`, of at most `maxSize` bytes, or
// nothing when it cannot be read, is larger or is not a regular file. A FIFO
// is opened without waiting for a writer and refused like any other file
// that is not regular.
std::optional<std::string> readRegularFile(const std::string& path, std::size_t maxSize);

// Replaces the file at `path` (or, when `path` is a symbolic link, the file
// it points to) by `content` without ever leaving a partly written file: the
// bytes go to a temporary file beside it, are flushed to disk, and the
// temporary file is renamed over the old one. A new file gets mode 0600; an
// existing one keeps its owner, its group and its mode, narrowed to at most
// 0600. An existing file that may not be written is left as it is (the
// failure of opening it); one in a folder that takes no new file, or whose
// owner a new file cannot have, is rewritten in place instead. SIGINT,
// SIGTERM and SIGHUP wait until it is done, so that no interrupt leaves the
// temporary file (a copy of the content) or a truncated file behind.
base::Status replaceFileAtomically(const std::string& path, std::string_view content);

// Deletes the file at `path`: true when it was deleted, false when there was
// none; a failure reads "remove PATH: REASON".
base::Result<bool> removeIfPresent(const std::string& path);

}  // namespace base
