#pragma once

#include "platform/ui/ResourceDictionary.h"

namespace platform::ui {

// The program's application object: there is one at a time, and it is reachable from anywhere.
// Derive the app's own class from it.
class Application {
 public:
  // Becomes the current application.
  Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;
  virtual ~Application();

  // Null before the application is made and after it is gone.
  static Application* Current();

  ResourceDictionary& Resources() { return resources_; }

 private:
  ResourceDictionary resources_;
};

}  // namespace platform::ui
