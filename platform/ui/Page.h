#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/Task.h"
#include "platform/ui/ImageSource.h"
#include "platform/ui/PageEvents.h"
#include "platform/ui/Thickness.h"
#include "platform/ui/ToolbarItem.h"
#include "platform/ui/VisualElement.h"

namespace platform::ui {

class Navigation;

// A screen. Pages are shown and hidden by navigation; every change raises Appearing and
// Disappearing in pairs. Pages have a name scope of their own.
class Page : public VisualElement, public IPageLifecycle {
 public:
  static const BindableProperty TitleProperty;
  static const BindableProperty IconImageSourceProperty;
  static const BindableProperty PaddingProperty;

  ~Page() override;

  std::string Title() const { return GetValue<std::string>(TitleProperty); }
  void SetTitle(const std::string& value) { SetValue(TitleProperty, value); }
  ImageSource IconImageSource() const { return GetValue<ImageSource>(IconImageSourceProperty); }
  void SetIconImageSource(const ImageSource& value) { SetValue(IconImageSourceProperty, value); }
  Thickness Padding() const { return GetValue<Thickness>(PaddingProperty); }
  void SetPadding(const Thickness& value) { SetValue(PaddingProperty, value); }

  const std::vector<std::shared_ptr<ToolbarItem>>& ToolbarItems() const { return toolbarItems_; }
  void AddToolbarItem(std::shared_ptr<ToolbarItem> item);
  void RemoveToolbarItem(const std::shared_ptr<ToolbarItem>& item);

  // The navigation of the navigation page holding this page, or, outside any, the
  // application's, which supports modal operations only.
  Navigation& GetNavigation();

  core::Event<PageEventArgs>& Appearing() override { return appearing_; }
  core::Event<PageEventArgs>& Disappearing() override { return disappearing_; }
  core::Event<PageEventArgs>& Removed() override { return removed_; }
  bool IsShown() const { return shown_; }

  // Asks the page first; true when the page handled the back request itself.
  bool SendBackButtonPressed() { return OnBackButtonPressed(); }

  // Page dialogs, answered by the user (or a test); an unanswered dialog keeps its task
  // running.
  async::Task<> DisplayAlert(std::string title, std::string message, std::string cancel);
  async::Task<bool> DisplayAlert(std::string title, std::string message, std::string accept,
                                 std::string cancel);
  // The chosen button's text, the cancel text for the cancel button, none when dismissed.
  async::Task<std::optional<std::string>> DisplayActionSheet(std::string title, std::string cancel,
                                                             std::optional<std::string> destruction,
                                                             std::vector<std::string> buttons);

  // The pages shown with this one: the current child of a container, both parts of a flyout.
  virtual std::vector<std::shared_ptr<Page>> ShownChildren() const;
  // Every page this one holds, shown or not.
  virtual std::vector<std::shared_ptr<Page>> ChildPages() const;

 protected:
  Page();

  virtual void OnAppearing();
  virtual void OnDisappearing();
  virtual bool OnBackButtonPressed();
  void OnPropertyChanged(const BindableProperty& property) override;

 private:
  friend class Application;
  friend class Navigation;

  void SetShown(bool shown);
  void RaiseRemoved();

  std::vector<std::shared_ptr<ToolbarItem>> toolbarItems_;
  core::Event<PageEventArgs> appearing_;
  core::Event<PageEventArgs> disappearing_;
  core::Event<PageEventArgs> removed_;
  bool shown_ = false;
};

}  // namespace platform::ui
