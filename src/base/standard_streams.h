// The process's standard descriptors.
#pragma once

namespace base {

// Gives each of the standard descriptors 0, 1 and 2 that is closed a
// read-only /dev/null, before anything else is opened: a file or a
// connection opened later can then not take its number and receive the
// program's output, and a write to a closed output still fails.
void reserveStandardStreams();

}  // namespace base
