// px --version: what this build is and which libraries a run loads.
#pragma once

#include <cstdio>

namespace commands {

// Whether the words after the program name ask for the version: exactly
// "--version" and nothing else.
bool asksForVersion(int argc, char** argv);

// "px VERSION" (with the short commit when built from a git checkout), then
// a line each for libcurl with its TLS library, expat and ICU, or why one
// cannot be loaded. Gives the exit status 0.
int printVersion(std::FILE* out);

}  // namespace commands
