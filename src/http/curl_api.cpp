#include "http/curl_api.h"

#include <dlfcn.h>

#include <string>

namespace http {

namespace {

const char kLibrary[] = "libcurl.so.4";

base::Error loadError(const std::string& reason) {
  return base::Error{std::string("cannot load ") + kLibrary + ": " + reason};
}

template <typename Fn>
base::Status resolve(void* library, const char* name, Fn& fn) {
  void* symbol = dlsym(library, name);
  if (symbol == nullptr) {
    const char* reason = dlerror();
    return loadError(reason ? reason : std::string("no symbol ") + name);
  }
  fn = reinterpret_cast<Fn>(symbol);
  return std::nullopt;
}

base::Result<CurlApi> load() {
  void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* reason = dlerror();
    return loadError(reason ? reason : "dlopen failed");
  }
  // The library stays loaded for the life of the process.
  CurlApi api{};
  for (base::Status failed : {
           resolve(library, "curl_global_init", api.global_init),
           resolve(library, "curl_easy_init", api.easy_init),
           resolve(library, "curl_easy_cleanup", api.easy_cleanup),
           resolve(library, "curl_easy_reset", api.easy_reset),
           resolve(library, "curl_easy_setopt", api.easy_setopt),
           resolve(library, "curl_easy_perform", api.easy_perform),
           resolve(library, "curl_easy_getinfo", api.easy_getinfo),
           resolve(library, "curl_easy_strerror", api.easy_strerror),
           resolve(library, "curl_slist_append", api.slist_append),
           resolve(library, "curl_slist_free_all", api.slist_free_all),
           resolve(library, "curl_url", api.url),
           resolve(library, "curl_url_set", api.url_set),
           resolve(library, "curl_url_cleanup", api.url_cleanup),
           resolve(library, "curl_url_strerror", api.url_strerror),
           resolve(library, "curl_version_info", api.version_info),
       }) {
    if (failed) return *failed;
  }
  CURLcode init = api.global_init(CURL_GLOBAL_DEFAULT);
  if (init != CURLE_OK) return loadError(std::string("curl_global_init: ") + api.easy_strerror(init));
  return api;
}

}  // namespace

base::Result<const CurlApi*> curlApi() {
  // The one piece of process-wide state in this layer: the table is filled
  // once, on the first request (a function-local static is initialised
  // thread-safely), and never changes afterwards. A failed load is kept too,
  // so every later request reports the same reason without retrying.
  // It is never destroyed: a handle that lives to the end of the process
  // (the session of a run) still calls through it while objects with static
  // storage go.
  static const base::Result<CurlApi>& loaded = *new base::Result<CurlApi>(load());
  if (!loaded) return loaded.error();
  return &loaded.value();
}

base::Result<std::string> curlVersion() {
  auto api = curlApi();
  if (!api) return api.error();
  const curl_version_info_data* info = api.value()->version_info(CURLVERSION_NOW);
  if (info == nullptr || info->version == nullptr) return base::Error{"libcurl gives no version"};
  std::string text = std::string("libcurl ") + info->version;
  text += info->ssl_version != nullptr ? std::string(" (") + info->ssl_version + ")" : std::string(" (no TLS)");
  return text;
}

}  // namespace http
