#include "http/transfer.h"

#include <sys/mman.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <new>
#include <string_view>

#include "base/ascii.h"
#include "base/terminal_text.h"
#include "http/address.h"
#include "http/ca_settings.h"
#include "http/header_block.h"
#include "http/proxy.h"
#include "http/redirect.h"

namespace http {

using base::asciiLower;
using base::equalsIgnoringCase;

namespace {

using Clock = std::chrono::steady_clock;

// libcurl has no limit for the TLS handshake alone; CONNECTTIMEOUT covers
// name lookup, TCP connect and handshake together.
constexpr long kConnectTimeoutSeconds = 30;
constexpr auto kHandshakeLimit = std::chrono::seconds(10);
constexpr const char* kDeadlineReason = "time limit reached";
// A declared length is a promise, not bytes: room for more than this is not
// taken before the bytes come.
constexpr curl_off_t kReserveLimit = curl_off_t{4} << 20;
constexpr long kReadBufferSize = 256L << 10;

// Collects the answer body, or hands it to the request's stream when that
// takes the answer. Room for a declared Content-Length of a kept body (up to
// kReserveLimit; a compressed body only gives a first size) is reserved at
// the first chunk; beyond that std::string grows its capacity geometrically
// as the bytes come, so a large body costs a few reallocations, not one per
// chunk.
struct Sink {
  const CurlApi* api;
  CURL* handle;
  BodyStream* stream;  // null when the body is kept
  std::string body;
  bool started = false;      // the first piece has come
  bool streaming = false;    // pieces go to the stream
  bool full = false;         // the body no longer fit in memory
  bool outOfMemory = false;  // memory ran out in the stream that takes the pieces
};

// A large body is written once from end to end. Asking for huge pages for it (where the
// system grants them on request) saves the fault of every 4 KiB page on the way; without
// that support the hint is not there and nothing changes.
void adviseHugePages(char* data, std::size_t size) {
#ifdef MADV_HUGEPAGE
  constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
  const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kHuge - 1) & ~(kHuge - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(kHuge - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
  (void)data;
  (void)size;
#endif
}

// At the first piece the headers are in and the status is known. The body
// of an answer that is not a redirect may go to the stream (that of a
// redirect without a target stays kept, as does every other one); a kept
// one gets room for its declared length.
void startBody(Sink& sink) {
  sink.started = true;
  long status = 0;
  sink.api->easy_getinfo(sink.handle, CURLINFO_RESPONSE_CODE, &status);
  if (sink.stream != nullptr && !isRedirect(static_cast<int>(status)) && sink.stream->takes(static_cast<int>(status))) {
    sink.streaming = true;
    return;
  }
  curl_off_t declared = -1;
  sink.api->easy_getinfo(sink.handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &declared);
  if (declared > 0) {
    sink.body.reserve(static_cast<std::size_t>(std::min<curl_off_t>(declared, kReserveLimit)));
    adviseHugePages(sink.body.data(), sink.body.capacity());
  }
}

// Sees each header line; a line that fails the checks aborts the transfer.
struct HeaderSink {
  HeaderBlocks blocks;
  base::Status failure;
};

size_t onHeader(char* data, size_t size, size_t count, void* sinkPointer) {
  auto& sink = *static_cast<HeaderSink*>(sinkPointer);
  try {
    sink.failure = sink.blocks.line(std::string_view(data, size * count));
  } catch (...) {  // no exception may cross libcurl's C frames
    sink.failure = base::Error{"out of memory"};
  }
  return sink.failure ? 0 : size * count;
}

size_t onBody(char* data, size_t size, size_t count, void* sinkPointer) {
  auto& sink = *static_cast<Sink*>(sinkPointer);
  try {
    if (!sink.started) startBody(sink);
    if (sink.streaming) {
      sink.stream->piece(std::string_view(data, size * count));
    } else {
      sink.body.append(data, size * count);
    }
  } catch (const std::bad_alloc&) {  // no exception may cross libcurl's C frames
    (sink.streaming ? sink.outOfMemory : sink.full) = true;
    return 0;
  } catch (...) {
    sink.full = true;
    return 0;
  }
  return size * count;
}

// Watches the connections of one transfer. libcurl asks before each send of
// the request (the connection then stands, handshake included) and reports
// progress about once a second while it waits.
//
// The TLS handshake is bounded: once a new connection's TCP part stands (a
// local port is known that the request has not yet gone out on), a clock
// runs; after kHandshakeLimit the transfer is aborted. On plain http and on a
// kept connection the request goes out at once. After that there is no
// limit: an answer may take as long as it takes.
//
// libcurl sends the request again, on a new connection, when the kept
// connection it went out on closed before any byte of the answer came. The
// server may have acted on it all the same, so only a request that is safe
// to repeat goes out a second time, and no request a third: a send beyond
// the allowance is stopped before it leaves.
struct ConnectionWatch {
  const CurlApi* api;
  CURL* handle;
  int sendsLeft;           // 2 for a request that is safe to repeat, else 1
  long sentOnPort = 0;     // local port of the connection the request last went out on
  long settingUpPort = 0;  // local port of the connection whose handshake is timed
  Clock::time_point connectedAt{};
  bool expired = false;  // a handshake took too long
  bool refused = false;  // a send beyond the allowance was stopped
};

bool safeToRepeat(std::string_view method) {
  return method == "GET" || method == "HEAD" || method == "OPTIONS" || method == "TRACE";
}

int onProgress(void* watchPointer, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto& watch = *static_cast<ConnectionWatch*>(watchPointer);
  long localPort = 0;
  watch.api->easy_getinfo(watch.handle, CURLINFO_LOCAL_PORT, &localPort);
  if (localPort == 0 || localPort == watch.sentOnPort) return 0;
  Clock::time_point now = Clock::now();
  if (localPort != watch.settingUpPort) {
    watch.settingUpPort = localPort;
    watch.connectedAt = now;
  }
  if (now - watch.connectedAt <= kHandshakeLimit) return 0;
  watch.expired = true;
  return 1;
}

int onPrerequest(void* watchPointer, char*, char*, int, int localPort) {
  auto& watch = *static_cast<ConnectionWatch*>(watchPointer);
  if (watch.sendsLeft == 0) {
    watch.refused = true;
    return CURL_PREREQFUNC_ABORT;
  }
  --watch.sendsLeft;
  watch.sentOnPort = localPort;
  return CURL_PREREQFUNC_OK;
}

// The URL libcurl receives: no user information (libcurl would send it as
// basic authentication) and no fragment.
std::string wireUrl(const url::Url& u) {
  std::string out = asciiLower(u.Scheme) + "://" + u.Host;
  std::string path = url::escapedPath(u);
  if (!path.empty() && path[0] != '/') out += '/';
  out += path;
  if (u.ForceQuery || !u.RawQuery.empty()) out += "?" + u.RawQuery;
  return out;
}

// A libcurl string list (header lines, connect-to entries), freed with it.
class CurlList {
 public:
  CurlList(const CurlApi& api) : api_(api) {}
  CurlList(const CurlList&) = delete;
  CurlList& operator=(const CurlList&) = delete;
  ~CurlList() { api_.slist_free_all(list_); }

  // False when libcurl could not allocate the entry.
  bool add(const std::string& line) {
    curl_slist* grown = api_.slist_append(list_, line.c_str());
    if (grown == nullptr) return false;
    list_ = grown;
    return true;
  }
  curl_slist* get() const { return list_; }

 private:
  const CurlApi& api_;
  curl_slist* list_ = nullptr;
};

// Sets options with their exact argument types and remembers the first
// option libcurl refused.
class Options {
 public:
  Options(const CurlApi& api, CURL* handle) : api_(api), handle_(handle) {}

  void number(CURLoption option, long value) { keep(option, api_.easy_setopt(handle_, option, value)); }
  void offset(CURLoption option, curl_off_t value) { keep(option, api_.easy_setopt(handle_, option, value)); }
  void text(CURLoption option, const char* value) { keep(option, api_.easy_setopt(handle_, option, value)); }
  void pointer(CURLoption option, void* value) { keep(option, api_.easy_setopt(handle_, option, value)); }
  void list(CURLoption option, curl_slist* value) { keep(option, api_.easy_setopt(handle_, option, value)); }
  void writer(curl_write_callback fn) {
    keep(CURLOPT_WRITEFUNCTION, api_.easy_setopt(handle_, CURLOPT_WRITEFUNCTION, fn));
  }
  void headerWriter(curl_write_callback fn) {
    keep(CURLOPT_HEADERFUNCTION, api_.easy_setopt(handle_, CURLOPT_HEADERFUNCTION, fn));
  }
  void progress(curl_xferinfo_callback fn) {
    keep(CURLOPT_XFERINFOFUNCTION, api_.easy_setopt(handle_, CURLOPT_XFERINFOFUNCTION, fn));
  }
  void prerequest(curl_prereq_callback fn) {
    keep(CURLOPT_PREREQFUNCTION, api_.easy_setopt(handle_, CURLOPT_PREREQFUNCTION, fn));
  }

  base::Status status() const { return failure_; }

 private:
  void keep(CURLoption option, CURLcode code) {
    if (code != CURLE_OK && !failure_) {
      failure_ = base::Error{"libcurl refused option " + std::to_string(option) + ": " + api_.easy_strerror(code)};
    }
  }

  const CurlApi& api_;
  CURL* handle_;
  base::Status failure_;
};

// libcurl refuses some URLs (error 3) without a word in the error buffer; its
// URL parser says which part is wrong.
std::string urlRejection(const CurlApi& api, const std::string& wire) {
  std::string reason = "URL rejected";
  CURLU* parsed = api.url();
  if (parsed == nullptr) return reason;
  CURLUcode code = api.url_set(parsed, CURLUPART_URL, wire.c_str(), 0);
  if (code != CURLUE_OK) reason += std::string(": ") + api.url_strerror(code);
  api.url_cleanup(parsed);
  return reason;
}

// The error buffer's text, else a reason of our own.
std::string failureReason(const CurlApi& api, CURLcode code, const char* errorBuffer, const std::string& wire) {
  std::string reason = errorBuffer;
  while (!reason.empty() && reason.back() == '\n') reason.pop_back();
  // libcurl's reasons may quote what the server sent.
  if (!reason.empty()) return base::printableText(reason);
  if (code == CURLE_URL_MALFORMAT) return urlRejection(api, wire);
  return api.easy_strerror(code);
}

// Every body goes out with its Content-Length, and so does the empty body
// of a POST, PUT and the like; a GET without body stays a plain GET and a
// HEAD never carries one (libcurl would wait for an answer body after it).
bool sendsBody(const Request& request) {
  return request.method != "HEAD" && (!request.body.empty() || request.method != "GET");
}

// The header lines libcurl sends: the request's own, in order, and two that
// switch off libcurl's additions. "Content-Type:" stops the form type libcurl
// adds to every body; "Expect:" stops the 100-continue wait on large bodies.
base::Status addHeaderLines(const Request& request, CurlList& headers) {
  bool hasContentType = false;
  for (const auto& [name, value] : request.headers) {
    // "Name;" is libcurl's way to send a header with an empty value.
    if (!headers.add(value.empty() ? name + ";" : name + ": " + value)) return base::Error{"out of memory"};
    hasContentType = hasContentType || equalsIgnoringCase(name, "Content-Type");
  }
  if ((sendsBody(request) && !hasContentType && !headers.add("Content-Type:")) || !headers.add("Expect:")) {
    return base::Error{"out of memory"};
  }
  return std::nullopt;
}

// libcurl knows "localhost" and the names below it as this machine, but
// not when written with a final dot; it connects to the name without it.
base::Status addConnectTo(const url::Url& u, CurlList& connectTo) {
  const std::string host = url::hostname(u);
  if (host.size() > 1 && host.back() == '.' && isThisMachine(host) &&
      !connectTo.add("::" + host.substr(0, host.size() - 1) + ":")) {
    return base::Error{"out of memory"};
  }
  return std::nullopt;
}

// What libcurl writes to while a transfer runs.
struct Watchers {
  char errorBuffer[CURL_ERROR_SIZE] = {};
  Sink sink;
  HeaderSink headerSink;
  ConnectionWatch watch;
};

// The transfer's settings, each alive until the handle is reset.
struct Settings {
  const std::string& wire;
  const std::string& proxy;
  const CaSettings& ca;
  const CurlList& headers;
  const CurlList& connectTo;
  long msLeft;  // time left before the request's deadline, when it has one
};

// Sets every option of one transfer on a freshly reset handle; the first
// option libcurl refused, if any.
base::Status setOptions(const CurlApi& api, CURL* handle, const Request& request, const Settings& settings,
                        Watchers& watchers) {
  Options set(api, handle);
  set.pointer(CURLOPT_ERRORBUFFER, watchers.errorBuffer);
  set.text(CURLOPT_URL, settings.wire.c_str());
  set.number(CURLOPT_PATH_AS_IS, 1L);
  set.number(CURLOPT_FOLLOWLOCATION, 0L);
  set.number(CURLOPT_NOSIGNAL, 1L);
  set.number(CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  if (request.deadline) {
    // The whole transfer ends at the deadline, and so does the connecting
    // inside it.
    set.number(CURLOPT_TIMEOUT_MS, settings.msLeft);
    set.number(CURLOPT_CONNECTTIMEOUT_MS, std::min(settings.msLeft, kConnectTimeoutSeconds * 1000));
  }
  set.number(CURLOPT_TCP_KEEPALIVE, 1L);
  // A name lookup runs on a thread of libcurl's own that cannot be stopped;
  // by default the end of a transfer waits for it, so a resolver that never
  // answers would hold every time limit above to the resolver's own, much
  // longer one. With this option the thread is left behind instead. A
  // libcurl older than 7.87 does not know it and keeps waiting: its refusal
  // is not a failure.
  api.easy_setopt(handle, CURLOPT_QUICK_EXIT, 1L);
  // An explicit proxy ("" = none) and an empty exception list keep libcurl
  // from reading the proxy variables by rules of its own.
  set.text(CURLOPT_PROXY, settings.proxy.c_str());
  set.text(CURLOPT_NOPROXY, "");
  set.text(CURLOPT_ACCEPT_ENCODING, "");
  if (settings.connectTo.get() != nullptr) set.list(CURLOPT_CONNECT_TO, settings.connectTo.get());
  if (settings.ca.file) set.text(CURLOPT_CAINFO, settings.ca.file->c_str());
  if (settings.ca.directory) {
    set.text(CURLOPT_CAPATH, settings.ca.directory->empty() ? nullptr : settings.ca.directory->c_str());
  }
  if (!request.userAgent.empty()) set.text(CURLOPT_USERAGENT, request.userAgent.c_str());
  set.text(CURLOPT_CUSTOMREQUEST, request.method.c_str());
  if (request.method == "HEAD") set.number(CURLOPT_NOBODY, 1L);
  if (sendsBody(request)) {
    set.offset(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    set.pointer(CURLOPT_POSTFIELDS, const_cast<char*>(request.body.data()));
  }
  set.list(CURLOPT_HTTPHEADER, settings.headers.get());
  // Large reads: a big answer then takes fewer calls of the sink and the kernel.
  set.number(CURLOPT_BUFFERSIZE, kReadBufferSize);
  set.writer(&onBody);
  set.pointer(CURLOPT_WRITEDATA, &watchers.sink);
  set.headerWriter(&onHeader);
  set.pointer(CURLOPT_HEADERDATA, &watchers.headerSink);
  set.number(CURLOPT_NOPROGRESS, 0L);
  set.progress(&onProgress);
  set.pointer(CURLOPT_XFERINFODATA, &watchers.watch);
  set.prerequest(&onPrerequest);
  set.pointer(CURLOPT_PREREQDATA, &watchers.watch);
  return set.status();
}

// Why a finished transfer failed, if it did. When a watcher stopped it,
// libcurl's code only says that it was stopped: the watcher's reason comes
// first.
base::Status failureOf(const CurlApi& api, CURLcode code, const Watchers& watchers, const std::string& wire) {
  const HeaderBlocks& blocks = watchers.headerSink.blocks;
  if (code != CURLE_OK) {
    // The status code of a failed transfer is not trusted.
    if (watchers.watch.expired) return base::Error{"TLS handshake timeout"};
    if (watchers.sink.full) return base::Error{"response body does not fit in memory"};
    if (watchers.watch.refused) {
      return base::Error{"kept connection closed before an answer came; the request is not sent again"};
    }
    if (watchers.headerSink.failure) return *watchers.headerSink.failure;
    // libcurl keeps a header line in a buffer of bounded size and reports a
    // longer one as a failed allocation.
    if (code == CURLE_OUT_OF_MEMORY && !blocks.complete()) return base::Error{"response header too large"};
  }
  // libcurl takes a header block cut off after a line as an answer with a
  // short body, or when cut inside a line as a whole answer.
  if ((code == CURLE_OK || code == CURLE_PARTIAL_FILE) && !blocks.complete()) {
    return base::Error{"connection closed before the end of the response header"};
  }
  if (code != CURLE_OK) return base::Error{failureReason(api, code, watchers.errorBuffer, wire)};
  return std::nullopt;
}

}  // namespace

base::Result<Transfer> Transfer::open() {
  auto api = curlApi();
  if (!api) return api.error();
  CURL* handle = api.value()->easy_init();
  if (handle == nullptr) return base::Error{"cannot create a libcurl handle"};
  return Transfer(api.value(), handle);
}

Transfer::Transfer(Transfer&& other) noexcept : api_(other.api_), handle_(other.handle_) { other.handle_ = nullptr; }

Transfer::~Transfer() {
  if (handle_ != nullptr) api_->easy_cleanup(handle_);
}

base::Result<Hop> Transfer::perform(const Request& request, const Environment& env) {
  const std::string wire = wireUrl(request.url);
  // libcurl takes the URL as a C string: a NUL would cut it short silently.
  if (wire.find('\0') != std::string::npos) return base::Error{"URL rejected: NUL byte"};
  CurlList headers(*api_);
  if (auto failed = addHeaderLines(request, headers)) return *failed;
  Watchers watchers{
      {}, Sink{api_, handle_, request.stream, {}}, {}, {api_, handle_, safeToRepeat(request.method) ? 2 : 1}};
  const std::string proxy = proxyFor(request.url, env);
  CurlList connectTo(*api_);
  if (auto failed = addConnectTo(request.url, connectTo)) return *failed;
  const CaSettings ca = caSettingsFor(env);
  long msLeft = 0;
  if (request.deadline) {
    msLeft = static_cast<long>(std::chrono::ceil<std::chrono::milliseconds>(*request.deadline - Clock::now()).count());
    if (msLeft <= 0) return base::Error{kDeadlineReason};
  }

  api_->easy_reset(handle_);
  // The handle points at the locals above while the options are set: clear
  // them again on every way out, before the locals go.
  struct ResetOnExit {
    const CurlApi& api;
    CURL* handle;
    ~ResetOnExit() { api.easy_reset(handle); }
  } resetOnExit{*api_, handle_};
  const Settings settings{wire, proxy, ca, headers, connectTo, msLeft};
  if (auto failed = setOptions(*api_, handle_, request, settings, watchers)) return *failed;

  CURLcode code = api_->easy_perform(handle_);
  // Memory that ran out while the body was taken apart ends the run like
  // anywhere else, past libcurl.
  if (watchers.sink.outOfMemory) throw std::bad_alloc();
  if (auto failed = failureOf(*api_, code, watchers, wire)) return *failed;

  Hop hop;
  long status = 0;
  char* location = nullptr;
  api_->easy_getinfo(handle_, CURLINFO_RESPONSE_CODE, &status);
  api_->easy_getinfo(handle_, CURLINFO_REDIRECT_URL, &location);
  hop.status = static_cast<int>(status);
  hop.body = std::move(watchers.sink.body);
  hop.streamed = watchers.sink.streaming;
  if (location != nullptr) hop.location = location;
  return hop;
}

}  // namespace http
