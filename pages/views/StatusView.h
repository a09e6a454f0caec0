#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pages/views/StatusSelection.h"
#include "platform/core/Color.h"
#include "platform/core/Connection.h"
#include "platform/rx/ICommand.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LoaderImage.h"
#include "platform/ui/RoundedCornerView.h"
#include "server/records/MainEntityRecord.h"

namespace velkaro {

// The tappable tile of one entity's current status: date, icon, text, count, flag and a
// background by status. A tap executes Command with the tile itself, whose ShownStatus tells
// which status was tapped. It redraws when Item changes, not when the selection or command do.
class StatusView final : public platform::ui::RoundedCornerView {
 public:
  // What ShownStatus holds.
  static constexpr int NothingShown = 0;
  static constexpr int FirstShown = 2;
  static constexpr int SecondShown = 3;
  static inline const platform::core::Color NeutralBackground =
      platform::core::Color::FromRgb(211, 211, 211);

  static const platform::ui::BindableProperty CommandProperty;
  static const platform::ui::BindableProperty StatusSelectionProperty;
  static const platform::ui::BindableProperty ItemProperty;

  StatusView();

  std::shared_ptr<platform::rx::ICommand> Command() const;
  void SetCommand(std::shared_ptr<platform::rx::ICommand> value);
  velkaro::StatusSelection StatusSelection() const;
  void SetStatusSelection(velkaro::StatusSelection value);
  std::shared_ptr<const MainEntityRecord> Item() const;
  void SetItem(std::shared_ptr<const MainEntityRecord> value);

  int ShownStatus() const { return shownStatus_; }
  void SetShownStatus(int value) { shownStatus_ = value; }
  const std::string& IconName() const { return iconName_; }
  // A new name shows that file; no name shows no image.
  void SetIconName(const std::string& name);

  void StatusUpdate();
  // Empties the texts and the icon, hides the flag and greys the tile; ShownStatus stays.
  void ClearStatus();

  const platform::ui::Label& DateLabel() const { return *dateLabel_; }
  const platform::ui::Image& IconImage() const { return *iconImage_; }
  const platform::ui::Label& TitleLabel() const { return *titleLabel_; }
  const platform::ui::Label& CountLabel() const { return *countLabel_; }
  const platform::ui::LoaderImage& FlagImage() const { return *flagImage_; }

 protected:
  bool OnTouchBegan(const std::vector<platform::ui::Point>& points) override;
  bool OnTouchMoved(const std::vector<platform::ui::Point>& points) override;
  bool OnTouchEnded(const std::vector<platform::ui::Point>& points) override;
  bool OnTouchCancelled(const std::vector<platform::ui::Point>& points) override;

 private:
  void BuildLayout();
  void ShowNeutral();
  void ShowSecondStatus(const DetailRecord& detail, bool countsRight);
  void ShowFirstStatus(const DetailRecord& detail, bool countsRight);
  void ApplyBackground(platform::core::Color colour);
  void TintFlagBeforeLayout();

  std::string iconName_;
  std::shared_ptr<platform::ui::Label> dateLabel_;
  std::shared_ptr<platform::ui::Image> iconImage_;
  std::shared_ptr<platform::ui::Label> titleLabel_;
  std::shared_ptr<platform::ui::Label> countLabel_;
  std::shared_ptr<platform::ui::LoaderImage> flagImage_;
  int shownStatus_ = NothingShown;
  platform::core::Color background_ = NeutralBackground;
  std::optional<platform::ui::Point> touchStart_;
  platform::core::Connection selfChanged_;
};

}  // namespace velkaro
