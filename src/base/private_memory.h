// The process's memory holds secrets (a typed password, the session token):
// it is kept out of core files and from other processes of the same user.
#pragma once

namespace base {

// Marks the process as not dumpable: no core file is written when a signal
// ends it, and processes of the same user without the privilege to trace
// any process can neither attach to it nor read its memory through /proc.
void keepMemoryPrivate();

}  // namespace base
