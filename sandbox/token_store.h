// Session tokens issued by this run: random, held in memory only.
#pragma once

#include <mutex>
#include <random>
#include <set>
#include <string>
#include <string_view>

namespace sandbox {

class TokenStore {
 public:
  // A new token of 32 lower-case hexadecimal characters, remembered as valid.
  std::string issue();
  bool valid(std::string_view token) const;

 private:
  mutable std::mutex mutex_;
  std::random_device random_;
  std::set<std::string, std::less<>> tokens_;
};

}  // namespace sandbox
