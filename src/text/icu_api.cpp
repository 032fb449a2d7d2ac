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
                   resolve(library, PX_ICU_EXPANDED_STRING(utext_close), api.textClose) &&
                   resolve(library, PX_ICU_EXPANDED_STRING(u_getVersion), api.getVersion);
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

base::Result<std::string> icuVersion() {
  const IcuApi* api = icuApi();
  if (api == nullptr) return base::Error{std::string("cannot load ") + kLibrary};
  UVersionInfo version{};
  api->getVersion(version);
  // Major and minor always; the further parts when they are not zero.
  int shown = U_MAX_VERSION_LENGTH;
  while (shown > 2 && version[shown - 1] == 0) --shown;
  std::string text = "ICU ";
  for (int i = 0; i < shown; ++i) text += (i > 0 ? "." : "") + std::to_string(version[i]);
  return text;
}

}  // namespace text
