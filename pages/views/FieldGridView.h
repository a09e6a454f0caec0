#pragma once

#include <array>
#include <memory>
#include <string>

#include "pages/views/FieldKind.h"
#include "pages/views/StatusSelection.h"
#include "pages/views/StatusView.h"
#include "platform/core/Connection.h"
#include "platform/rx/ICommand.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Label.h"
#include "server/records/MainEntityRecord.h"

namespace velkaro {

// The cell of the entity lists: the entity's number and name, four caption/value lines whose
// facts the four kinds choose, and the status tile over the whole height. Every change of the
// item or of a kind refills all lines. Made by Create: the tile binds to the grid itself.
class FieldGridView final : public platform::ui::Grid {
 public:
  static constexpr int Lines = 4;
  // The number of an entity without one.
  static constexpr std::string_view NoNumber = "-";

  static const platform::ui::BindableProperty Field1KindProperty;
  static const platform::ui::BindableProperty Field2KindProperty;
  static const platform::ui::BindableProperty Field3KindProperty;
  static const platform::ui::BindableProperty Field4KindProperty;
  static const platform::ui::BindableProperty ItemProperty;
  static const platform::ui::BindableProperty StatusSelectionProperty;
  static const platform::ui::BindableProperty CommandProperty;

  static std::shared_ptr<FieldGridView> Create();

  // Line is 1 to 4.
  FieldKind FieldKindOf(int line) const;
  void SetFieldKind(int line, FieldKind kind);
  std::shared_ptr<const MainEntityRecord> Item() const;
  void SetItem(std::shared_ptr<const MainEntityRecord> value);
  void SetStatusSelection(velkaro::StatusSelection value);
  void SetCommand(std::shared_ptr<platform::rx::ICommand> value);

  int ShownStatus() const { return statusTile_->ShownStatus(); }

  // With an item, fills every line of a known kind and empties those of an unknown one, then
  // throws ArgumentOutOfRangeError for the first unknown kind; without one, empties all.
  void UpdateFields();
  void UpdateVisibility();
  void ClearFields();
  static void SetPairVisible(platform::ui::Label& caption, platform::ui::Label& value,
                             FieldKind kind);
  // ArgumentOutOfRangeError for a kind outside None to DaysRemaining.
  std::string FieldCaption(FieldKind kind) const;
  std::string FieldValue(FieldKind kind) const;

  const platform::ui::Label& NumberLabel() const { return *numberLabel_; }
  const platform::ui::Label& NameLabel() const { return *nameLabel_; }
  const platform::ui::Label& CaptionLabel(int line) const { return *captions_.at(line - 1); }
  const platform::ui::Label& ValueLabel(int line) const { return *values_.at(line - 1); }
  const StatusView& StatusTile() const { return *statusTile_; }

 private:
  static const platform::ui::BindableProperty& KindProperty(int line);

  FieldGridView() = default;
  void BuildLayout();
  void OnOwnPropertyChanged(const std::string& name);

  std::shared_ptr<platform::ui::Label> numberLabel_;
  std::shared_ptr<platform::ui::Label> nameLabel_;
  std::array<std::shared_ptr<platform::ui::Label>, Lines> captions_;
  std::array<std::shared_ptr<platform::ui::Label>, Lines> values_;
  std::shared_ptr<StatusView> statusTile_;
  platform::core::Connection selfChanged_;
};

}  // namespace velkaro
