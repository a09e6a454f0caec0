/*
 * Keeps one table of default colours per native class name in a map shared by the whole process.
 * For finds or makes the entry, and the setters write into it; both assert the main thread, since
 * the map has no lock.
 */
#include "platform/ui/Appearance.h"

#include "platform/async/MainThread.h"

namespace platform::ui {

namespace {

std::map<std::string, AppearanceProxy, std::less<>>& Proxies() {
  static std::map<std::string, AppearanceProxy, std::less<>> proxies;
  return proxies;
}

}  // namespace

void AppearanceProxy::SetColor(const std::string& property, core::Color color) {
  async::AssertMainThread("AppearanceProxy::SetColor");
  colors_.insert_or_assign(property, color);
}

void AppearanceProxy::SetColorForState(const std::string& property, int state, core::Color color) {
  SetColor(StateKey(property, state), color);
}

// State 0 of "TintColor" gives "TintColor[0]", a key apart from plain "TintColor".
std::string AppearanceProxy::StateKey(const std::string& property, int state) {
  return property + "[" + std::to_string(state) + "]";
}

AppearanceProxy& Appearance::For(std::string_view nativeClass) {
  async::AssertMainThread("Appearance::For");
  auto& proxies = Proxies();
  auto found = proxies.find(nativeClass);
  if (found == proxies.end())
    found = proxies.emplace(std::string(nativeClass), AppearanceProxy()).first;
  // Map nodes do not move, so the reference stays good until Reset clears the map.
  return found->second;
}

void Appearance::Reset() {
  async::AssertMainThread("Appearance::Reset");
  Proxies().clear();
}

}  // namespace platform::ui
