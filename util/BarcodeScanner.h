#pragma once

#include <string>

#include "platform/async/Task.h"

namespace velkaro {

// The app's one way of reading a barcode with the camera.
class BarcodeScanner {
 public:
  BarcodeScanner() = delete;

  // Opens the kit's scanner for Code 128 and Data Matrix and completes with the data text of the
  // first code it recognises, or with the empty text when the user leaves it without one. Fails
  // with the kit's error when applying the settings or starting fails. The result may come on a
  // pool thread. Each call removes its handlers on the main thread once it has ended.
  static platform::async::Task<std::string> ScanBarcodeAsync();
};

}  // namespace velkaro
