#pragma once

#include <string>
#include <vector>

#include "platform/core/Connection.h"
#include "platform/core/Event.h"
#include "platform/ui/Button.h"
#include "platform/ui/Grid.h"

namespace velkaro {

class ButtonGridView;

struct KeypadTextChangedArgs {
  ButtonGridView* Sender;
};

// The on-screen keypad of the search pages: eighteen keys that edit one text. Character keys
// append their text, one image key deletes the last character, the other hides the keypad. The
// key styles come from the application's resources.
class ButtonGridView final : public platform::ui::Grid {
 public:
  // The texts of the side keys; two are the codes that entity records carry.
  static constexpr std::string_view DashKey = "-";
  static constexpr std::string_view SlashKey = "/";
  static constexpr std::string_view DotKey = ".";
  static constexpr std::string_view AmpersandKey = "&";

  ButtonGridView();

  const std::string& Text() const { return text_; }
  // Raises TextChanged on every write, also of the text it already holds.
  void SetText(std::string text);
  // Raised on the writer's thread, inside the write.
  platform::core::Event<KeypadTextChangedArgs>& TextChanged() { return textChanged_; }

 private:
  void BuildLayout();
  void AddKey(std::shared_ptr<platform::ui::Button> key, std::string_view style, int row,
              int column);
  void Append(const platform::ui::Button& key);
  void DeleteLast();

  std::string text_;
  platform::core::Event<KeypadTextChangedArgs> textChanged_;
  std::vector<platform::core::Connection> keys_;
};

}  // namespace velkaro
