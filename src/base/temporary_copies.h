// The temporary copies a file is written under before it replaces the file:
// "<file>.tmp-" and six letters or digits, in the file's folder. The run
// that writes a copy holds an exclusive lock (flock) on it until the copy
// is renamed or removed; a copy that nobody holds was left by a run that
// ended early (killed outright, or the machine stopped) and may still hold
// what the file held.
#pragma once

#include <string>
#include <string_view>

namespace base {

// A new temporary copy of `target`, created with mode 0600 and locked; on
// failure `fd` is -1 and `error` the system's error number.
struct TemporaryCopy {
  int fd = -1;
  std::string path;
  int error = 0;
};
TemporaryCopy createTemporaryCopy(const std::string& target);

// Whether `name` (a name in the folder of a file called `base`) is one of
// that file's temporary copies.
bool isTemporaryCopyName(std::string_view base, std::string_view name);

// Removes the temporary copies of `target` that are regular files of this
// user and that no run holds. Failures are passed over: what cannot be
// removed stays as it is.
void removeStaleCopies(const std::string& target);

}  // namespace base
