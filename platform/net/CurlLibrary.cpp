/*
 * Loads libcurl at run time and fills a table of function pointers that the rest of the program
 * calls through. Curl triggers Load once, and Load looks up each entry point with Bind. Nothing is
 * initialised here: curl_global_init is only bound, and the caller has to run it before using the
 * other functions.
 */
#include "platform/net/CurlLibrary.h"

#include <dlfcn.h>

#include <string>

#include "platform/net/HttpErrors.h"

namespace platform::net {
namespace {

// The library of the ABI that curl/curl.h describes.
constexpr const char* kLibraryName = "libcurl.so.4";

// F is deduced from the field, whose type comes from curl's header. dlsym checks only the name, so
// name and field must belong together or calls would go through the wrong signature.
template <class F>
void Bind(void* library, const char* name, F& entry) {
  void* symbol = dlsym(library, name);
  if (symbol == nullptr) {
    throw HttpRequestError(std::string(kLibraryName) + " has no " + name + ".");
  }
  entry = reinterpret_cast<F>(symbol);
}

// Either every entry is bound or an exception leaves, so callers need no null checks. RTLD_NOW
// makes unresolved symbols fail here instead of during a transfer; RTLD_LOCAL keeps libcurl's
// symbols out of the lookup for libraries loaded later.
CurlLibrary Load() {
  // Kept open for the process: transfers and their callbacks may run until its very end.
  void* library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    // dlerror may return null, which must not be appended to a string.
    const char* reason = dlerror();
    throw HttpRequestError(std::string(kLibraryName) + " cannot be loaded: " +
                           (reason != nullptr ? reason : "no reason given") + ".");
  }
  CurlLibrary curl;
  // A new field in CurlLibrary needs its own line here, or it stays null.
  Bind(library, "curl_global_init", curl.GlobalInit);
  Bind(library, "curl_free", curl.Free);
  Bind(library, "curl_easy_init", curl.EasyInit);
  Bind(library, "curl_easy_setopt", curl.EasySetopt);
  Bind(library, "curl_easy_getinfo", curl.EasyGetinfo);
  Bind(library, "curl_easy_strerror", curl.EasyStrerror);
  Bind(library, "curl_easy_cleanup", curl.EasyCleanup);
  Bind(library, "curl_slist_append", curl.SlistAppend);
  Bind(library, "curl_slist_free_all", curl.SlistFreeAll);
  Bind(library, "curl_multi_init", curl.MultiInit);
  Bind(library, "curl_multi_setopt", curl.MultiSetopt);
  Bind(library, "curl_multi_add_handle", curl.MultiAddHandle);
  Bind(library, "curl_multi_remove_handle", curl.MultiRemoveHandle);
  Bind(library, "curl_multi_perform", curl.MultiPerform);
  Bind(library, "curl_multi_info_read", curl.MultiInfoRead);
  Bind(library, "curl_multi_poll", curl.MultiPoll);
  Bind(library, "curl_multi_wakeup", curl.MultiWakeup);
  Bind(library, "curl_multi_strerror", curl.MultiStrerror);
  Bind(library, "curl_multi_cleanup", curl.MultiCleanup);
  Bind(library, "curl_url", curl.Url);
  Bind(library, "curl_url_set", curl.UrlSet);
  Bind(library, "curl_url_get", curl.UrlGet);
  Bind(library, "curl_url_cleanup", curl.UrlCleanup);
  return curl;
}

}  // namespace

const CurlLibrary& Curl() {
  // Initialisation of a local static is thread-safe, so concurrent first calls load once. If Load
  // throws, the static stays uninitialised and the next call tries again.
  static const CurlLibrary library = Load();
  return library;
}

}  // namespace platform::net
