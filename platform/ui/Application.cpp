#include "platform/ui/Application.h"

#include <atomic>

namespace platform::ui {

namespace {
std::atomic<Application*> current{nullptr};
}  // namespace

Application::Application() { current.store(this); }

Application::~Application() {
  Application* self = this;
  current.compare_exchange_strong(self, nullptr);
}

Application* Application::Current() { return current.load(); }

}  // namespace platform::ui
