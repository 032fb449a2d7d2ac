/*
 * Issues random hexadecimal tokens and checks tokens against the set issued so far, each under one
 * mutex.
 */
#include "token_store.h"

namespace sandbox {

std::string TokenStore::issue() {
  static constexpr char kHex[] = "0123456789abcdef";
  std::lock_guard lock(mutex_);
  std::string token;
  // Four draws of eight digits each, lowest nibble first.
  while (token.size() < 32) {
    unsigned int bits = random_();  // 32 random bits: eight hex digits
    for (int i = 0; i < 8; ++i, bits >>= 4) token += kHex[bits & 0xF];
  }
  tokens_.insert(token);
  return token;
}

bool TokenStore::valid(std::string_view token) const {
  std::lock_guard lock(mutex_);
  return tokens_.find(token) != tokens_.end();
}

}  // namespace sandbox
