#pragma once

namespace platform::ui {

// A page or view that holds resources until disposed. Dispose may be called more than once;
// only the first call does anything.
class IDisposable {
 public:
  virtual ~IDisposable() = default;
  virtual void Dispose() = 0;
};

// Disposes the object when it is disposable; any other object, or none, is left as it is.
template <class T>
void DisposeIfDisposable(T* object) {
  if (auto* disposable = dynamic_cast<IDisposable*>(object)) disposable->Dispose();
}

}  // namespace platform::ui
