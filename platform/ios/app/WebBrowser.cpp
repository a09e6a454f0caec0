/*
 * Keeps the addresses passed to Open in one process-wide list, in call order, with a mutex held
 * around each access.
 */
#include "platform/ios/app/WebBrowser.h"

#include <mutex>

namespace platform::ios {

namespace {

struct Opened {
  std::mutex mutex;
  std::vector<std::string> urls;
};

Opened& TheOpened() {
  static Opened opened;
  return opened;
}

}  // namespace

void WebBrowser::Open(std::string url) {
  std::lock_guard lock(TheOpened().mutex);
  TheOpened().urls.push_back(std::move(url));
}

std::vector<std::string> WebBrowser::OpenedUrls() {
  std::lock_guard lock(TheOpened().mutex);
  // The copy is made before the lock is released, so callers hold a snapshot.
  return TheOpened().urls;
}

void WebBrowser::Reset() {
  std::lock_guard lock(TheOpened().mutex);
  TheOpened().urls.clear();
}

}  // namespace platform::ios
