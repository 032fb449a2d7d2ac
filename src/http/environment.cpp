/*
 * Wraps std::getenv in an Environment, copying each name into a terminated string; an unset
 * variable reads as "".
 */
#include "http/environment.h"

#include <cstdlib>

namespace http {

Environment processEnvironment() {
  return [](std::string_view name) {
    const char* value = std::getenv(std::string(name).c_str());
    return value ? std::string(value) : std::string();
  };
}

}  // namespace http
