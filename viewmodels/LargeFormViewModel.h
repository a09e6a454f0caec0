#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/async/Task.h"
#include "platform/core/Connection.h"
#include "platform/core/DateTime.h"
#include "platform/rx/NotifyingObject.h"
#include "platform/rx/Property.h"
#include "server/AsyncOperationsService.h"
#include "server/records/DataRecord43.h"
#include "server/records/RightsSet.h"
#include "settings/CoreRecord.h"
#include "viewmodels/FormChoice.h"

namespace velkaro {

class IFormActionService;

// The notification settings form: edits the settings record of the registration service, an hour
// window, two choices, a mode, two options and the subjects of the local subject table, each part
// offered as the user's rights allow.
class LargeFormViewModel final : public platform::rx::NotifyingObject {
 public:
  // The first two are a new record's choices, the mode literal its mode.
  static constexpr std::string_view ChoiceKey1 = CoreRecord::DefaultFirstChoice;
  static constexpr std::string_view ChoiceKey2 = CoreRecord::DefaultSecondChoice;
  static constexpr std::string_view ChoiceKey3 = "mediumAlerts";
  static constexpr std::string_view ChoiceKey4 = "highAlerts";
  static constexpr std::string_view ChoiceKey5 = "noAlerts";
  static constexpr std::string_view ModeLiteral1 = CoreRecord::DefaultMode;
  static constexpr std::string_view ModeLiteral2 = AsyncOperationsService::OptionText4;
  static constexpr std::string_view MarkOff = "\u25CB";
  static constexpr std::string_view MarkOn = "\u25CF";
  // The keys the page's buttons pass to RunActionFor.
  static constexpr std::string_view ActionKeySound = "sound";
  static constexpr std::string_view ActionKeyBanner = "banner";
  static constexpr std::string_view ActionKeyLockScreen = "lockScreen";
  // The rights that allow the parts of the form.
  static constexpr int32_t SecondChoiceRight = 2;
  static constexpr int32_t ExtraRight = 18;
  static constexpr int32_t FirstChoiceRight = 1;
  static constexpr int32_t ExtendedInfoRight = 29;

  // No rights object counts as no rights. Reads the subject table; a failing read reaches the
  // caller.
  explicit LargeFormViewModel(std::shared_ptr<const RightsSet> rights);
  static std::shared_ptr<LargeFormViewModel> Create();

  // Today's local hours, at minute 0 and minute 59.
  const std::vector<platform::core::DateTime> StartTimes;
  const std::vector<platform::core::DateTime> EndTimes;
  const std::vector<FormChoice> FirstChoices;
  const std::vector<FormChoice> SecondChoices;

  std::string FirstInfoText() const;
  std::string SecondInfoText() const;

  platform::rx::Property<FormChoice> SelectedSecondChoice{this, "SelectedSecondChoice"};
  platform::rx::Property<FormChoice> SelectedFirstChoice{this, "SelectedFirstChoice"};
  platform::rx::Property<bool> HourWindowEnabled{this, "HourWindowEnabled"};
  platform::rx::Property<std::string> FirstChoiceMark{this, "FirstChoiceMark"};
  // Always an entry of StartTimes; a value outside it stores the first entry.
  platform::core::DateTime StartTime();
  void SetStartTime(platform::core::DateTime value);
  // Always an entry of EndTimes; a value outside it stores the last entry.
  platform::core::DateTime EndTime();
  void SetEndTime(platform::core::DateTime value);
  platform::rx::Property<bool> ModeEnabled{this, "ModeEnabled"};
  platform::rx::Property<bool> AlternativeMode{this, "AlternativeMode"};
  platform::rx::Property<bool> FirstChoiceSpecial{this, "FirstChoiceSpecial"};
  platform::rx::Property<bool> FirstChoiceEnabled{this, "FirstChoiceEnabled"};
  platform::rx::Property<bool> SecondChoiceEnabled{this, "SecondChoiceEnabled"};
  platform::rx::Property<bool> SubjectsEnabled{this, "SubjectsEnabled"};
  platform::rx::Property<bool> OptionAEnabled{this, "OptionAEnabled"};
  platform::rx::Property<bool> OptionBEnabled{this, "OptionBEnabled"};
  platform::rx::Property<std::string> SecondChoiceMark{this, "SecondChoiceMark"};
  platform::rx::Property<std::string> OptionAMark{this, "OptionAMark"};
  platform::rx::Property<bool> SecondChoiceAllowed{this, "SecondChoiceAllowed"};
  // Read by the page only.
  platform::rx::Property<bool> ExtraPermission{this, "ExtraPermission"};
  platform::rx::Property<bool> FirstChoiceAllowed{this, "FirstChoiceAllowed"};
  platform::rx::Property<bool> SecondChoiceSpecial{this, "SecondChoiceSpecial"};
  platform::rx::Property<bool> ModeUnavailable{this, "ModeUnavailable"};
  platform::rx::Property<bool> ExtendedInfo{this, "ExtendedInfo"};
  platform::rx::Property<std::optional<std::string>> FormTextOne{this, "FormTextOne"};
  platform::rx::Property<std::optional<std::string>> FormTextTwo{this, "FormTextTwo"};
  // Never set here.
  platform::rx::Property<std::optional<std::string>> SpareText{this, "SpareText"};
  bool ActionUnavailable() const { return !ActionAvailable(); }
  bool ActionAvailable() const;
  // The subject table's rows in table order, read once; the page toggles their flags, which are
  // only saved as the record's subject ids.
  std::vector<DataRecord43> SubjectSelection;
  // A record from the registration service has been applied without failure; the page saves on
  // leaving only then, so that a form that never loaded does not overwrite the stored record.
  platform::rx::Property<bool> SettingsApplied{this, "SettingsApplied"};

  // Asks for the current record and applies it on the main thread; returns at once. The record is
  // read under the service's update lock, so it is never older than a save started before. Main
  // thread.
  void Load();
  // The form differs from what it showed when Load was last called (when made, before any Load).
  bool EditedSinceLoad() const;
  // The loads started and not yet ended, successfully or not.
  std::size_t LoadsUnderWay() const { return loads_.size(); }
  // Writes the form into the current record and saves it, under the service's update lock.
  platform::async::Task<> SaveAsync();
  void RunActionFor(std::string key);
  void RunDefaultAction();
  // Fills the form from the record, or with a new form's values; a failure is logged and
  // leaves what was set before it.
  void ApplySettings(const std::optional<CoreRecord>& record);

 private:
  // What SaveAsync reads of the form, taken before its first await.
  struct Snapshot {
    bool HourWindowEnabled;
    int32_t StartHour;
    int32_t EndHour;
    bool ModeEnabled;
    bool AlternativeMode;
    bool SecondChoiceEnabled;
    std::string SecondChoiceKey;
    bool FirstChoiceEnabled;
    std::string FirstChoiceKey;
    bool SubjectsEnabled;
    std::vector<int64_t> IncludedSubjects;
    bool OptionAEnabled;
    bool OptionBEnabled;

    bool operator==(const Snapshot&) const = default;
  };
  // A stored universal hour and the entry its picker showed it by. On a day the clocks change
  // one hour has no entry of its own and shows by the first or last; it is saved back as stored
  // until the user picks another entry.
  struct StoredHour {
    platform::core::DateTime Entry;
    int32_t Hour;
  };

  static int32_t SavedHour(platform::core::DateTime shown, const std::optional<StoredHour>& stored);

  static platform::async::Task<> Save(Snapshot form);
  Snapshot TakeSnapshot() const;

  const std::shared_ptr<IFormActionService> formActions_;
  std::optional<platform::core::DateTime> startTime_;
  std::optional<platform::core::DateTime> endTime_;
  std::optional<StoredHour> storedStart_;
  std::optional<StoredHour> storedEnd_;
  std::vector<platform::core::Connection> reactions_;
  // Each load's subscription, dropped when that load ends.
  std::map<uint64_t, platform::core::Connection> loads_;
  uint64_t nextLoad_ = 0;
  // What the form showed when Load was last called.
  Snapshot shownAtLoad_{};
};

}  // namespace velkaro
