// Where the login file lives and how it is written safely.
#pragma once

#include <string>
#include <string_view>

#include "base/result.h"

namespace cmd {

// `path` cleaned lexically: repeated slashes collapsed, "." dropped, ".."
// resolved against the segment before it.
std::string cleanPath(std::string_view path);

// The login file's path: the home directory joined with ".plexaro".
std::string loginFilePath();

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

}  // namespace cmd
