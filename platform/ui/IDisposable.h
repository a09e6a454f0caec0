#pragma once

namespace platform::ui {

// A page or view that holds resources until disposed. Dispose may be called more than once;
// only the first call does anything.
class IDisposable {
 public:
  virtual ~IDisposable() = default;
  virtual void Dispose() = 0;
};

}  // namespace platform::ui
