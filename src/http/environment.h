// Read access to environment variables, passed in so that the choices made
// from them stay pure functions that tests can drive with a table.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace http {

// The value of a variable; "" when it is unset (an empty value counts as
// unset everywhere in this layer).
using Environment = std::function<std::string(std::string_view name)>;

// The environment of this process.
Environment processEnvironment();

}  // namespace http
