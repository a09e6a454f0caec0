#pragma once

#include <map>

namespace platform::ios {

// Symbology codes of the barcode scanning kit.
struct Symbology {
  static constexpr int Code128 = 16;
  static constexpr int DataMatrix = 512;
};

// What the scanner looks for. The kit's defaults enable no symbology.
class ScanSettings {
 public:
  void EnableSymbology(int symbology, bool enabled) { symbologies_[symbology] = enabled; }
  bool IsSymbologyEnabled(int symbology) const {
    const auto found = symbologies_.find(symbology);
    return found != symbologies_.end() && found->second;
  }
  // Every symbology switched, on or off, by its code.
  const std::map<int, bool>& Symbologies() const { return symbologies_; }
  bool operator==(const ScanSettings&) const = default;

 private:
  std::map<int, bool> symbologies_;
};

}  // namespace platform::ios
