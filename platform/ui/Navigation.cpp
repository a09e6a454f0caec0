/*
 * Changes the page stacks on the main thread in a fixed order: check the arguments, change the
 * stack, have the application update which pages are shown, then raise the events of pages taken
 * off. Stack operations work on the owning NavigationPage, whose private stack and helpers are
 * open to this class as a friend, while modal ones edit the application's stack directly. The
 * returned tasks are completed by a callback posted to the main loop, after those events.
 */
#include "platform/ui/Navigation.h"

#include <algorithm>

#include "platform/async/MainLoop.h"
#include "platform/async/MainThread.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/core/Error.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationPage.h"

namespace platform::ui {

namespace {

Application& CurrentApplication() {
  Application* application = Application::Current();
  if (application == nullptr) {
    throw core::InvalidOperationError("Modal navigation needs an application.");
  }
  return *application;
}

// The task of a navigation completes on a later turn of the main loop, after its events.
template <class T>
async::Task<T> CompleteLater(T value) {
  // The posted callback holds a copy of the completion source, which must share its task with the
  // local one, since the local one is gone by the time the callback runs.
  async::TaskCompletionSource<T> completion;
  async::MainLoop::Instance().Post([completion, value = std::move(value)]() mutable {
    completion.TrySetResult(std::move(value));
  });
  return completion.GetTask();
}

async::Task<> CompleteLater() {
  async::TaskCompletionSource<void> completion;
  async::MainLoop::Instance().Post([completion]() mutable { completion.TrySetResult(); });
  return completion.GetTask();
}

void CheckNotPlaced(const std::shared_ptr<Page>& page) {
  if (!page) throw core::ArgumentMissingError("page");
  const Application* application = Application::Current();
  // A page can be in use without a parent, as a top-level page of the application, so both are
  // tested. Without an application the parent alone decides.
  if (page->Parent() != nullptr || (application != nullptr && application->IsTopLevel(*page))) {
    throw core::InvalidOperationError("The page is already on a navigation stack.");
  }
}

}  // namespace

Navigation::Navigation(NavigationPage* owner) : owner_(owner) {}

NavigationPage& Navigation::Owner() const {
  if (owner_ == nullptr) {
    throw core::InvalidOperationError(
        "The page is not inside a navigation page; only modal navigation is supported.");
  }
  return *owner_;
}

async::Task<> Navigation::Push(std::shared_ptr<Page> page, bool animated) {
  async::AssertMainThread("Navigation::Push");
  NavigationPage& owner = Owner();
  // Checked before anything changes, so a refused page leaves the stack and lastAnimated_ as they
  // were.
  CheckNotPlaced(page);
  lastAnimated_ = animated;
  owner.PushPage(std::move(page));
  Application::UpdateShownPages();
  return CompleteLater();
}

async::Task<std::shared_ptr<Page>> Navigation::Pop(bool animated) {
  async::AssertMainThread("Navigation::Pop");
  NavigationPage& owner = Owner();
  lastAnimated_ = animated;
  // With the root alone the size is 1, so the result is a null page and no event is raised;
  // lastAnimated_ has still been recorded.
  if (owner.stack_.size() < 2) return CompleteLater(std::shared_ptr<Page>());
  std::shared_ptr<Page> popped = owner.PopPage();
  Application::UpdateShownPages();
  owner.popped_.Raise(PoppedArgs{&owner, popped});
  popped->RaiseRemoved();
  return CompleteLater(std::move(popped));
}

async::Task<> Navigation::PopToRoot(bool animated) {
  async::AssertMainThread("Navigation::PopToRoot");
  NavigationPage& owner = Owner();
  lastAnimated_ = animated;
  // For [root, A, B] this collects B, then A. The shown pages are updated once, after both are
  // gone, and Popped is raised for both before either page's Removed.
  std::vector<std::shared_ptr<Page>> popped;
  while (owner.stack_.size() > 1) popped.push_back(owner.PopPage());
  Application::UpdateShownPages();
  for (const auto& page : popped) owner.popped_.Raise(PoppedArgs{&owner, page});
  for (const auto& page : popped) page->RaiseRemoved();
  return CompleteLater();
}

void Navigation::RemovePage(const std::shared_ptr<Page>& page) {
  async::AssertMainThread("Navigation::RemovePage");
  NavigationPage& owner = Owner();
  auto found = std::find(owner.stack_.begin(), owner.stack_.end(), page);
  if (found == owner.stack_.end()) {
    throw core::ArgumentError("The page is not on this navigation stack.");
  }
  if (found == owner.stack_.begin()) {
    throw core::InvalidOperationError("The root page cannot be removed.");
  }
  owner.RemoveAt(static_cast<std::size_t>(found - owner.stack_.begin()));
  Application::UpdateShownPages();
  page->RaiseRemoved();
}

async::Task<> Navigation::PushModal(std::shared_ptr<Page> page, bool animated) {
  async::AssertMainThread("Navigation::PushModal");
  Application& application = CurrentApplication();
  CheckNotPlaced(page);
  lastAnimated_ = animated;
  application.modalStack_.push_back(std::move(page));
  application.UpdateShown();
  return CompleteLater();
}

async::Task<std::shared_ptr<Page>> Navigation::PopModal(bool animated) {
  async::AssertMainThread("Navigation::PopModal");
  Application& application = CurrentApplication();
  lastAnimated_ = animated;
  if (application.modalStack_.empty()) return CompleteLater(std::shared_ptr<Page>());
  // This copy keeps the page alive after it leaves the stack, for its Removed event and the
  // result.
  std::shared_ptr<Page> popped = application.modalStack_.back();
  application.modalStack_.pop_back();
  application.UpdateShown();
  popped->RaiseRemoved();
  return CompleteLater(std::move(popped));
}

std::vector<std::shared_ptr<Page>> Navigation::NavigationStack() const {
  if (owner_ == nullptr) return {};
  return owner_->stack_;
}

std::vector<std::shared_ptr<Page>> Navigation::ModalStack() const {
  // No application means an empty list here, whereas PushModal and PopModal throw.
  const Application* application = Application::Current();
  return application != nullptr ? application->ModalStack() : std::vector<std::shared_ptr<Page>>{};
}

}  // namespace platform::ui
