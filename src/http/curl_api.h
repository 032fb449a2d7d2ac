// The libcurl entry points this layer uses, loaded with dlopen on first use.
// Linking libcurl would pull about thirty shared libraries into every start
// of the program, also into runs that never send a request.
#pragma once

#include <curl/curl.h>

#include "base/result.h"

namespace http {

// Typed after the declarations of <curl/curl.h>. easy_setopt and
// easy_getinfo keep their variadic type: call them with an argument of
// exactly the type the option takes (long, curl_off_t, a pointer).
struct CurlApi {
  decltype(&::curl_global_init) global_init;
  decltype(&::curl_easy_init) easy_init;
  decltype(&::curl_easy_cleanup) easy_cleanup;
  decltype(&::curl_easy_reset) easy_reset;
  decltype(&::curl_easy_setopt) easy_setopt;
  decltype(&::curl_easy_perform) easy_perform;
  decltype(&::curl_easy_getinfo) easy_getinfo;
  decltype(&::curl_easy_strerror) easy_strerror;
  decltype(&::curl_slist_append) slist_append;
  decltype(&::curl_slist_free_all) slist_free_all;
  decltype(&::curl_url) url;
  decltype(&::curl_url_set) url_set;
  decltype(&::curl_url_cleanup) url_cleanup;
  decltype(&::curl_url_strerror) url_strerror;
  decltype(&::curl_version_info) version_info;
};

// The loaded table, after curl_global_init; the same table for the rest of
// the process. Fails with "cannot load libcurl.so.4: <reason>".
base::Result<const CurlApi*> curlApi();

// "libcurl 7.88.1 (OpenSSL/3.0.11)": the loaded library and its TLS library,
// or why it cannot be loaded.
base::Result<std::string> curlVersion();

}  // namespace http
