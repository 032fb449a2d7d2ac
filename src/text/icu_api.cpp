#include "text/icu_api.h"

#include <dlfcn.h>
#include <unicode/uvernum.h>

#include <optional>

namespace text {

namespace {

#define PX_ICU_STRING(x) #x
#define PX_ICU_EXPANDED_STRING(x) PX_ICU_STRING(x)

// The soname of the ICU the program was built against, and the symbol names
// as its headers rename them (u_charType becomes u_charType_72).
constexpr char kLibrary[] = "libicuuc.so." PX_ICU_EXPANDED_STRING(U_ICU_VERSION_MAJOR_NUM);

template <typename Fn>
bool resolve(void* library, const char* name, Fn& fn) {
  void* symbol = dlsym(library, name);
  fn = reinterpret_cast<Fn>(symbol);
  return symbol != nullptr;
}

std::optional<IcuApi> load() {
  void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return std::nullopt;
  // The library stays loaded for the life of the process.
  IcuApi api{};
  const bool all = resolve(library, PX_ICU_EXPANDED_STRING(u_charType), api.charType) &&
                   resolve(library, PX_ICU_EXPANDED_STRING(u_getIntPropertyValue), api.getIntPropertyValue) &&
                   resolve(library, PX_ICU_EXPANDED_STRING(u_toupper), api.toupper) &&
                   resolve(library, PX_ICU_EXPANDED_STRING(ubrk_open), api.brkOpen) &&
                   resolve(library, PX_ICU_EXPANDED_STRING(ubrk_close), api.brkClose) &&
                   resolve(library, PX_ICU_EXPANDED_STRING(ubrk_setUText), api.brkSetUText) &&
                   resolve(library, PX_ICU_EXPANDED_STRING(ubrk_first), api.brkFirst) &&
                   resolve(library, PX_ICU_EXPANDED_STRING(ubrk_next), api.brkNext) &&
                   resolve(library, PX_ICU_EXPANDED_STRING(utext_openUTF8), api.textOpenUtf8) &&
                   resolve(library, PX_ICU_EXPANDED_STRING(utext_close), api.textClose);
  if (!all) return std::nullopt;
  return api;
}

}  // namespace

const IcuApi* icuApi() {
  // Filled once, on the first text that is not ASCII (a function-local
  // static is initialised thread-safely); a failed load is kept too.
  static const std::optional<IcuApi> loaded = load();
  return loaded ? &*loaded : nullptr;
}

}  // namespace text
