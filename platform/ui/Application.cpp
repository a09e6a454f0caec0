/*
 * Tracks which pages are on screen and tells pages when that changes. The shown set is worked out
 * afresh from the top modal page or the main page and compared with the previous one, and the
 * differences go to Page::SetShown. Replacing the main page updates that set first and only then
 * raises removal on the old pages.
 */
#include "platform/ui/Application.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "platform/async/MainThread.h"
#include "platform/ui/Page.h"

namespace platform::ui {

namespace {

std::atomic<Application*> current{nullptr};

void CollectShown(const std::shared_ptr<Page>& page, std::vector<std::shared_ptr<Page>>& shown) {
  shown.push_back(page);
  for (const auto& child : page->ShownChildren()) CollectShown(child, shown);
}

void CollectAll(const std::shared_ptr<Page>& page, std::vector<std::shared_ptr<Page>>& all) {
  all.push_back(page);
  for (const auto& child : page->ChildPages()) CollectAll(child, all);
}

bool Contains(const std::vector<std::shared_ptr<Page>>& pages, const std::shared_ptr<Page>& page) {
  return std::find(pages.begin(), pages.end(), page) != pages.end();
}

}  // namespace

Application::Application() { current.store(this); }

Application::~Application() {
  // Clears the pointer only if it still points here, so an application made later stays current.
  Application* self = this;
  current.compare_exchange_strong(self, nullptr);
}

Application* Application::Current() { return current.load(); }

void Application::SetMainPage(std::shared_ptr<Page> page) {
  async::AssertMainThread("Application::SetMainPage");
  if (page == mainPage_) return;
  // Gathered before the stacks are cleared, covered pages included; the vector also keeps the old
  // pages alive until they have been told of their removal.
  std::vector<std::shared_ptr<Page>> dropped;
  if (mainPage_) CollectAll(mainPage_, dropped);
  for (const auto& modal : modalStack_) CollectAll(modal, dropped);
  modalStack_.clear();
  mainPage_ = std::move(page);
  UpdateShown();
  for (const auto& old : dropped) {
    // An old page that is shown again under the new main page is not reported as removed. The set
    // is read afresh for each page, because a handler can change it.
    if (!mainPage_ || !Contains(ShownPages(), old)) old->RaiseRemoved();
  }
}

std::vector<std::shared_ptr<Page>> Application::ShownPages() const {
  std::vector<std::shared_ptr<Page>> shown;
  const std::shared_ptr<Page>& root = modalStack_.empty() ? mainPage_ : modalStack_.back();
  if (root) CollectShown(root, shown);
  return shown;
}

bool Application::IsTopLevel(const Page& page) const {
  if (mainPage_.get() == &page) return true;
  return std::any_of(modalStack_.begin(), modalStack_.end(),
                     [&](const auto& modal) { return modal.get() == &page; });
}

void Application::UpdateShownPages() {
  if (Application* application = Current()) application->UpdateShown();
}

void Application::CleanUp() {}

void Application::UpdateShown() {
  // A handler that navigates asks for another round instead of nesting one.
  if (updating_) {
    updateAgain_ = true;
    return;
  }
  updating_ = true;
  // Resets the flag even when a handler throws; otherwise later updates would return early and no
  // page would change.
  struct Done {
    bool& Flag;
    ~Done() { Flag = false; }
  } done{updating_};
  do {
    updateAgain_ = false;
    std::vector<std::shared_ptr<Page>> now = ShownPages();
    // The new list is stored before any handler runs, so the next round compares against it.
    const std::vector<std::shared_ptr<Page>> before = std::exchange(shown_, now);
    for (auto page = before.rbegin(); page != before.rend(); ++page) {
      if (!Contains(now, *page) && (*page)->IsShown()) (*page)->SetShown(false);
    }
    for (const auto& page : now) {
      if (!page->IsShown()) page->SetShown(true);
    }
  } while (updateAgain_);
}

}  // namespace platform::ui
