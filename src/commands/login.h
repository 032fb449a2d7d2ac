// px login: opens a session with the server.
#pragma once

namespace commands {

inline constexpr const char* kDefaultServerUrl = "http://localhost:9090/Halvorin";

}  // namespace commands
