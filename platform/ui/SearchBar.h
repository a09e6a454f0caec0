#pragma once

#include "platform/core/Event.h"
#include "platform/ui/InputView.h"

namespace platform::ui {

class SearchBar;

struct SearchButtonPressedArgs {
  SearchBar* Sender;
};

// A search field with a search button.
class SearchBar : public InputView {
 public:
  core::Event<SearchButtonPressedArgs>& SearchButtonPressed() { return searchButtonPressed_; }
  // What the keyboard's search button does.
  void PressSearchButton() { searchButtonPressed_.Raise(SearchButtonPressedArgs{this}); }

 private:
  core::Event<SearchButtonPressedArgs> searchButtonPressed_;
};

}  // namespace platform::ui
