/*
 * Lays out a grid of buttons and keeps the text they edit. Character buttons come from a table and
 * append their own label; two image buttons hide the grid and delete the last code point. Both
 * edits go through SetText, which stores the new text before raising the event, so a handler that
 * reads Text sees the new value.
 */
#include "pages/views/ButtonGridView.h"

#include <memory>
#include <utility>

#include "pages/views/ImageNames.h"
#include "pages/views/LayoutValues.h"
#include "pages/views/StyleKeys.h"
#include "platform/core/Utf8.h"
#include "server/records/MainEntityRecord.h"

namespace velkaro {

namespace ui = platform::ui;

namespace {

constexpr int Rows = 4;
constexpr int Columns = 5;
constexpr double KeySpacing = 1;
constexpr ui::GridLength KeyLength = ui::GridLength::Star();

// Text is both the key's label and what it appends, so changing a label changes the input too.
struct CharacterKey {
  std::string_view Text;
  int Row;
  int Column;
};

// In the layout's order; the digits take the key style, columns 3 and 4 the side key style.
constexpr CharacterKey CharacterKeys[] = {
    {"1", 0, 0},
    {"2", 0, 1},
    {"3", 0, 2},
    {ButtonGridView::DashKey, 0, 3},
    {ButtonGridView::SlashKey, 0, 4},
    {"4", 1, 0},
    {"5", 1, 1},
    {"6", 1, 2},
    {ButtonGridView::DotKey, 1, 3},
    {MainEntityRecord::CategoryA, 1, 4},
    {"7", 2, 0},
    {"8", 2, 1},
    {"9", 2, 2},
    {ButtonGridView::AmpersandKey, 2, 3},
    {MainEntityRecord::MarkedVariant, 2, 4},
    {"0", 3, 1},
};
constexpr int FirstSideColumn = 3;

std::shared_ptr<ui::Button> ImageKey(std::string_view image) {
  auto key = std::make_shared<ui::Button>();
  key->SetImageSource(ui::ImageSource::FromFile(std::string(image)));
  return key;
}

}  // namespace

ButtonGridView::ButtonGridView() { BuildLayout(); }

void ButtonGridView::SetText(std::string text) {
  text_ = std::move(text);
  if (textChanged_.HasHandlers()) textChanged_.Raise(KeypadTextChangedArgs{this});
}

void ButtonGridView::BuildLayout() {
  SetRowSpacing(KeySpacing);
  SetColumnSpacing(KeySpacing);
  SetBackgroundColor(LayoutValues::ChartBackground);
  SetRowDefinitions(std::vector<ui::GridLength>(Rows, KeyLength));
  SetColumnDefinitions(std::vector<ui::GridLength>(Columns, KeyLength));

  for (const CharacterKey& character : CharacterKeys) {
    auto key = std::make_shared<ui::Button>();
    key->SetText(std::string(character.Text));
    keys_.push_back(
        key->Clicked().Subscribe([this](const ui::ClickedArgs& args) { Append(*args.Sender); }));
    AddKey(key,
           character.Column >= FirstSideColumn ? StyleKeys::SideKeyButton : StyleKeys::KeyButton,
           character.Row, character.Column);
  }
  auto hide = ImageKey(ImageNames::HideKeypad);
  keys_.push_back(
      hide->Clicked().Subscribe([this](const ui::ClickedArgs&) { SetIsVisible(false); }));
  // The image keys take the key style although they sit in side columns; the column rule above
  // covers the table's keys alone. Cells 0 and 2 of this last row stay empty.
  AddKey(hide, StyleKeys::KeyButton, 3, 3);
  auto erase = ImageKey(ImageNames::Previous);
  keys_.push_back(erase->Clicked().Subscribe([this](const ui::ClickedArgs&) { DeleteLast(); }));
  AddKey(erase, StyleKeys::KeyButton, 3, 4);
}

void ButtonGridView::AddKey(std::shared_ptr<ui::Button> key, std::string_view style, int row,
                            int column) {
  // The arguments swap here: AddKey takes row then column, Add takes column then row. The dot key,
  // row 1 and column 3, is added at (3, 1).
  key->SetStyle(key->FindStyle(style));
  Add(std::move(key), column, row);
}

void ButtonGridView::Append(const ui::Button& key) { SetText(text_ + key.Text()); }

// A scanned code may end in any character: the last code point goes, not its last byte.
void ButtonGridView::DeleteLast() {
  // Deleting from an empty text raises no change event.
  if (text_.empty()) return;
  SetText(platform::core::RemoveLastCodePoint(text_));
}

}  // namespace velkaro
