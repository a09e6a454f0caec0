#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Navigation.h"
#include "platform/ui/ResourceDictionary.h"

namespace platform::ui {

class Page;

// The program's application object: there is one at a time, and it is reachable from anywhere.
// It holds the main page, the one modal stack and the application-level resources, and decides
// which pages are shown: the top modal page, or else the main page, each with the shown parts
// of its containers. Derive the app's own class from it.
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

  const std::shared_ptr<Page>& MainPage() const { return mainPage_; }
  // Main thread only. Drops the previous main page with its stacks and the modal stack; their
  // pages disappear and are removed, the new page's shown pages appear.
  void SetMainPage(std::shared_ptr<Page> page);
  const std::vector<std::shared_ptr<Page>>& ModalStack() const { return modalStack_; }
  // The navigation of pages outside any navigation page: modal operations only.
  Navigation& AppNavigation() { return navigation_; }
  // Outermost first.
  std::vector<std::shared_ptr<Page>> ShownPages() const;
  // Whether the page is the main page or on the modal stack.
  bool IsTopLevel(const Page& page) const;

  // Recomputes the shown pages after a change of the current application, if there is one,
  // raising Disappearing on leaving pages (innermost first), then Appearing on entering pages
  // (outermost first).
  static void UpdateShownPages();

  // The platform calls it once when the program ends, on the main thread; the base does nothing.
  virtual void CleanUp();

 private:
  friend class Navigation;

  void UpdateShown();

  ResourceDictionary resources_;
  std::shared_ptr<Page> mainPage_;
  std::vector<std::shared_ptr<Page>> modalStack_;
  std::vector<std::shared_ptr<Page>> shown_;
  Navigation navigation_{nullptr};
  bool updating_ = false;
  bool updateAgain_ = false;
};

}  // namespace platform::ui
