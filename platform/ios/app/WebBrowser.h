#pragma once

#include <string>
#include <vector>

namespace platform::ios {

// Opening a web address with the system's handler: fire and forget. The simulated device records
// each address; it opens nothing.
class WebBrowser {
 public:
  static void Open(std::string url);
  static std::vector<std::string> OpenedUrls();
  static void Reset();
};

}  // namespace platform::ios
