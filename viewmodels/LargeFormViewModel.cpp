/*
 * Carries a settings record into editable properties and back. Load reads the record under the
 * service's update lock, and ApplySettings spreads it over the properties on the main thread.
 * SaveAsync goes the other way: it copies the form into a Snapshot, then writes that into a
 * freshly read record under the same lock. Hours are stored as universal hours in text but picked
 * as local date-times, so both directions convert. The Snapshot also serves EditedSinceLoad as its
 * baseline. The rights have to be set before any record is applied, since they decide which
 * choices may be enabled.
 */
#include "viewmodels/LargeFormViewModel.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

#include "platform/core/Error.h"
#include "platform/core/Format.h"
#include "platform/core/NumberParse.h"
#include "platform/core/Text.h"
#include "platform/locator/Locator.h"
#include "platform/rx/ObserveOn.h"
#include "platform/rx/Schedulers.h"
#include "platform/rx/TaskObservables.h"
#include "platform/rx/WhenAny.h"
#include "resources/ShownText.h"
#include "resources/TextResourceSet3.h"
#include "server/database/LocalDatabase.h"
#include "util/ValueFormats.h"
#include "viewmodels/IFormActionService.h"

namespace velkaro {

using platform::core::DateTime;
using platform::core::DateTimeKind;

namespace {

std::shared_ptr<platform::locator::Logger> LargeFormLog() {
  return platform::locator::Locator::Current().GetLogger<LargeFormViewModel>();
}

// The hours of one local date, taken once so that a list built across midnight keeps one date.
std::vector<DateTime> HoursOfToday(int minute) {
  const DateTime today = DateTime::Now();
  std::vector<DateTime> hours;
  hours.reserve(24);
  for (int hour = 0; hour < 24; ++hour) {
    hours.emplace_back(today.Year(), today.Month(), today.Day(), hour, minute, 0, 0,
                       DateTimeKind::Local);
  }
  return hours;
}

FormChoice Choice(std::string_view key, std::optional<std::string> (*getter)()) {
  return FormChoice{std::string(key), Text(getter)};
}

// The universal hour of the day a stored text names; none when it names none.
std::optional<int32_t> HourOfText(const std::optional<std::string>& hourText) {
  if (!hourText) return std::nullopt;
  const std::optional<int32_t> hour = platform::core::TryParseInt32(*hourText);
  // "24", "-1" or "x" gives none, and the caller then keeps its default entry.
  if (!hour || *hour < 0 || *hour > 23) return std::nullopt;
  return hour;
}

// The entry whose universal hour is hour, the default date-time when none is.
DateTime EntryOfHour(const std::vector<DateTime>& entries, int32_t hour) {
  // Compares universal hours: at UTC+2 a stored 6 finds the local 08:00 entry, or 08:59 in the
  // list of ends. If two entries share the hour, the earlier one wins.
  const auto found = std::find_if(entries.begin(), entries.end(), [&](const DateTime& entry) {
    return entry.ToUniversalTime().Hour() == hour;
  });
  // The default value is no entry of today's lists, so SetStartTime and SetEndTime turn it into
  // their first or last entry.
  return found != entries.end() ? *found : DateTime();
}

// The result points into the given list and is valid only as long as that list is. A missing key
// and an unknown one both give null.
const FormChoice* FindChoice(const std::vector<FormChoice>& choices,
                             const std::optional<std::string>& key) {
  if (!key) return nullptr;
  const auto found = std::find_if(choices.begin(), choices.end(),
                                  [&](const FormChoice& choice) { return choice.Key == *key; });
  return found != choices.end() ? &*found : nullptr;
}

// HourOfText reads this text back on the next load, so the format has to stay one that
// TryParseInt32 accepts.
std::string HourText(int32_t hour) { return platform::core::Format(DetailValueFormat, {hour}); }

// Gives the registration's update lock back however the scope that took it ends.
class UpdateLockHeld {
 public:
  // Takes over a lock already held: make one only after the acquire has been awaited, or the
  // destructor releases a lock that was never taken.
  explicit UpdateLockHeld(AsyncOperationsService& service) : service_(service) {}
  ~UpdateLockHeld() { service_.ReleaseUpdateLock(); }
  // A copy would release the same lock a second time.
  UpdateLockHeld(const UpdateLockHeld&) = delete;
  UpdateLockHeld& operator=(const UpdateLockHeld&) = delete;

 private:
  AsyncOperationsService& service_;
};

// Under the update lock, so that a load started after a save waits for what that save stores.
platform::async::Task<CoreRecord> ReadSettings(std::shared_ptr<AsyncOperationsService> service) {
  co_await service->AcquireUpdateLockAsync().ResumeOffMain();
  // Lives in the coroutine's frame, so the lock stays held across the next await and is released
  // on a failure too.
  const UpdateLockHeld held(*service);
  co_return co_await service->GetSettingsAsync().ResumeOffMain();
}

}  // namespace

// The order of the lists matters: the first start, the last end and the first entry of each choice
// list are the values a form without a record shows.
LargeFormViewModel::LargeFormViewModel(std::shared_ptr<const RightsSet> rights)
    : StartTimes(HoursOfToday(0)),
      EndTimes(HoursOfToday(59)),
      FirstChoices{Choice(ChoiceKey1, &TextResourceSet3::ChoiceText1),
                   Choice(ChoiceKey2, &TextResourceSet3::ChoiceText2),
                   Choice(ChoiceKey3, &TextResourceSet3::ChoiceText3)},
      SecondChoices{Choice(ChoiceKey2, &TextResourceSet3::ChoiceText2),
                    Choice(ChoiceKey4, &TextResourceSet3::ChoiceText4),
                    Choice(ChoiceKey5, &TextResourceSet3::ChoiceText5)},
      formActions_(platform::locator::Locator::Current().GetService<IFormActionService>()) {
  DefineProperty<std::vector<DateTime>>("StartTimes", [this] { return StartTimes; });
  DefineProperty<std::string>("FirstInfoText", [this] { return FirstInfoText(); });
  DefineProperty<std::string>("SecondInfoText", [this] { return SecondInfoText(); });
  DefineProperty<std::vector<DateTime>>("EndTimes", [this] { return EndTimes; });
  DefineProperty<std::vector<FormChoice>>("FirstChoices", [this] { return FirstChoices; });
  DefineProperty<std::vector<FormChoice>>("SecondChoices", [this] { return SecondChoices; });
  // SetStartTime raises its change under this same name, so the two strings have to stay equal;
  // the same goes for EndTime.
  DefineProperty<DateTime>(
      "StartTime", [this] { return StartTime(); }, [this](DateTime value) { SetStartTime(value); });
  DefineProperty<DateTime>(
      "EndTime", [this] { return EndTime(); }, [this](DateTime value) { SetEndTime(value); });
  DefineProperty<bool>("ActionUnavailable", [this] { return ActionUnavailable(); });
  DefineProperty<bool>("ActionAvailable", [this] { return ActionAvailable(); });
  DefineProperty<std::vector<DataRecord43>>("SubjectSelection",
                                            [this] { return SubjectSelection; });

  SubjectSelection = LocalDatabase::Connection().Table<DataRecord43>().ToList();

  const auto has = [&rights](int32_t right) { return rights && rights->HasRight(right); };
  SecondChoiceAllowed.Set(has(SecondChoiceRight));
  ExtraPermission.Set(has(ExtraRight));
  FirstChoiceAllowed.Set(has(FirstChoiceRight));
  ExtendedInfo.Set(has(ExtendedInfoRight));

  using platform::rx::WhenAny;
  // The handlers hold a bare this. Their connections sit in reactions_, which is declared after
  // the properties and therefore destroyed before them.
  reactions_.push_back(WhenAny(SelectedSecondChoice, SecondChoiceEnabled)
                           .Subscribe([this](const std::pair<FormChoice, bool>& latest) {
                             // The right is read here but not watched: a later change of
                             // SecondChoiceAllowed alone does not recompute this value.
                             SecondChoiceSpecial.Set(latest.first.Key == ChoiceKey2 &&
                                                     latest.second && SecondChoiceAllowed.Get());
                           }));
  reactions_.push_back(WhenAny(SelectedFirstChoice, FirstChoiceEnabled)
                           .Subscribe([this](const std::pair<FormChoice, bool>& latest) {
                             // The opposite test to the second choice's: ChoiceKey1 and ChoiceKey2
                             // count as special, ChoiceKey3 does not.
                             FirstChoiceSpecial.Set(latest.first.Key != ChoiceKey3 &&
                                                    latest.second && FirstChoiceAllowed.Get());
                           }));
  const auto mark = [](bool on) { return std::string(on ? MarkOn : MarkOff); };
  reactions_.push_back(WhenAny(FirstChoiceEnabled).Subscribe([this, mark](bool on) {
    FirstChoiceMark.Set(mark(on));
  }));
  reactions_.push_back(WhenAny(SecondChoiceEnabled).Subscribe([this, mark](bool on) {
    SecondChoiceMark.Set(mark(on));
  }));
  reactions_.push_back(
      WhenAny(OptionAEnabled).Subscribe([this, mark](bool on) { OptionAMark.Set(mark(on)); }));
  reactions_.push_back(WhenAny(ModeEnabled).Subscribe([this](bool on) {
    // Availability is asked for when ModeEnabled reports a value; a change on the platform's side
    // alone does not update this.
    ModeUnavailable.Set(on && ActionUnavailable());
  }));
  // Has to follow the table read, since the snapshot lists the flagged subjects; rows flagged from
  // the start would otherwise count as edits.
  shownAtLoad_ = TakeSnapshot();
}

std::shared_ptr<LargeFormViewModel> LargeFormViewModel::Create() {
  // With null rights each right is denied, so ApplySettings leaves both choices disabled.
  return std::make_shared<LargeFormViewModel>(nullptr);
}

std::string LargeFormViewModel::FirstInfoText() const {
  using T = TextResourceSet3;
  if (!ExtendedInfo.Get()) return Text(&T::FormText4);
  return Text(&T::FormText1) + Text(&T::FormText2) + Text(&T::FormText3);
}

std::string LargeFormViewModel::SecondInfoText() const {
  using T = TextResourceSet3;
  if (!ExtendedInfo.Get()) return Text(&T::FormText4);
  return Text(&T::FormText5) + Text(&T::FormText6) + Text(&T::FormText7);
}

DateTime LargeFormViewModel::StartTime() {
  // Filled on the first read without raising a change. TakeSnapshot is const and cannot call this,
  // so it repeats the same fallback with value_or.
  if (!startTime_) startTime_ = StartTimes.front();
  return *startTime_;
}

void LargeFormViewModel::SetStartTime(DateTime value) {
  // Only an exact entry counts and nothing is rounded: 08:30 is not listed, so it is stored as
  // 00:00.
  const bool listed = std::find(StartTimes.begin(), StartTimes.end(), value) != StartTimes.end();
  SetAndRaise(startTime_, std::optional<DateTime>(listed ? value : StartTimes.front()),
              "StartTime");
}

DateTime LargeFormViewModel::EndTime() {
  if (!endTime_) endTime_ = EndTimes.back();
  return *endTime_;
}

void LargeFormViewModel::SetEndTime(DateTime value) {
  const bool listed = std::find(EndTimes.begin(), EndTimes.end(), value) != EndTimes.end();
  // Unlisted ends fall to 23:59 as unlisted starts fall to 00:00, so two unlisted values span the
  // whole day.
  SetAndRaise(endTime_, std::optional<DateTime>(listed ? value : EndTimes.back()), "EndTime");
}

bool LargeFormViewModel::ActionAvailable() const {
  // A missing service counts as unavailable; the two action methods rely on this check before they
  // dereference formActions_.
  return formActions_ && formActions_->IsAvailable();
}

void LargeFormViewModel::Load() {
  const auto service = platform::locator::Locator::Current().GetService<AsyncOperationsService>();
  if (!service) {
    LargeFormLog()->Warn("No registration service is registered; the form keeps its values.");
    return;
  }
  // Comes after the service check, so a Load that cannot start leaves the earlier baseline in
  // place.
  shownAtLoad_ = TakeSnapshot();
  // A load that ended already, as it can with an inline main-thread scheduler, is not kept.
  const uint64_t id = nextLoad_++;
  // Shared with the callbacks, which can run before Subscribe returns as well as long after this
  // method has.
  auto ended = std::make_shared<bool>(false);
  const auto end = [this, id, ended] {
    *ended = true;
    // Does nothing when the load ended before it was stored; the flag alone then records the end.
    loads_.erase(id);
  };
  // The record and either ending arrive on the main thread, where Load is called too, so loads_
  // needs no lock.
  platform::core::Connection load =
      (platform::rx::FromTask(ReadSettings(service)) |
       platform::rx::ObserveOn(platform::rx::Schedulers::MainThread()))
          .Subscribe([this](const CoreRecord& record) { ApplySettings(record); },
                     [end](const std::exception_ptr& error) {
                       LargeFormLog()->Error(error, "The notification settings could not be read.");
                       end();
                     },
                     end);
  // Storing a load that has already ended would leave an entry nothing erases, and LoadsUnderWay
  // would never return to zero.
  if (!*ended) loads_.emplace(id, std::move(load));
}

// Compares by value, so a change the user has undone is no edit.
bool LargeFormViewModel::EditedSinceLoad() const { return TakeSnapshot() != shownAtLoad_; }

void LargeFormViewModel::ApplySettings(const std::optional<CoreRecord>& record) {
  try {
    FormTextTwo.Set(record ? record->TextTwo : std::nullopt);
    FormTextOne.Set(record ? record->TextOne : std::nullopt);
    // Cleared first: if this record names no hour, one left from an earlier record could still
    // match the default entry and be saved.
    storedStart_.reset();
    SetStartTime(StartTimes.front());
    if (const auto hour = HourOfText(record ? record->WindowStartHour : std::nullopt)) {
      SetStartTime(EntryOfHour(StartTimes, *hour));
      // Reads back the entry really chosen, which is the first one when none has the hour, so that
      // SavedHour can recognise an untouched picker.
      storedStart_ = StoredHour{StartTime(), *hour};
    }
    storedEnd_.reset();
    SetEndTime(EndTimes.back());
    if (const auto hour = HourOfText(record ? record->WindowEndHour : std::nullopt)) {
      SetEndTime(EntryOfHour(EndTimes, *hour));
      storedEnd_ = StoredHour{EndTime(), *hour};
    }
    // Both texts are needed: a record with only a start hour fills that picker but shows the
    // window as off.
    HourWindowEnabled.Set(record && !platform::core::IsBlank(record->WindowStartHour) &&
                          !platform::core::IsBlank(record->WindowEndHour));
    ModeEnabled.Set(record && record->ModeKey.has_value());
    // Any stored mode other than ModeLiteral1 shows as the alternative, and a save then writes it
    // as ModeLiteral2.
    AlternativeMode.Set(record && record->ModeKey && *record->ModeKey != ModeLiteral1);

    // With no record, an allowed part is on at the list's first entry. With a record, a missing or
    // unknown key turns it off. Without the right it is off either way.
    const auto applyChoice = [&record](bool allowed, const std::vector<FormChoice>& choices,
                                       const std::optional<std::string>& key,
                                       platform::rx::Property<bool>& enabled,
                                       platform::rx::Property<FormChoice>& selected) {
      const FormChoice* stored = record ? FindChoice(choices, key) : nullptr;
      enabled.Set(allowed && (!record || stored != nullptr));
      // Calling front() needs a list with entries, which the constructor gives both.
      selected.Set(enabled.Get() && stored != nullptr ? *stored : choices.front());
    };
    applyChoice(SecondChoiceAllowed.Get(), SecondChoices,
                record ? record->SecondChoiceKey : std::nullopt, SecondChoiceEnabled,
                SelectedSecondChoice);
    applyChoice(FirstChoiceAllowed.Get(), FirstChoices,
                record ? record->FirstChoiceKey : std::nullopt, FirstChoiceEnabled,
                SelectedFirstChoice);

    // The ids only decide whether the part is on; the flags in SubjectSelection stay as they are.
    SubjectsEnabled.Set(record && record->SubjectIds && !record->SubjectIds->empty());
    // No record means on, while a record that lacks the option means off.
    OptionAEnabled.Set(!record || record->OptionA.value_or(false));
    OptionBEnabled.Set(!record || record->OptionB.value_or(false));
    // Last in the block, so a failure above does not reach it; a call without a record does not
    // set it either.
    if (record) SettingsApplied.Set(true);
  } catch (...) {
    LargeFormLog()->Error(std::current_exception(),
                          "The notification settings could not be shown.");
  }
}

int32_t LargeFormViewModel::SavedHour(DateTime shown, const std::optional<StoredHour>& stored) {
  // Say hour 22 had no entry and shows as 00:00: left alone, it is saved as 22 again. Any other
  // entry is converted, so 08:00 at UTC+2 gives 6.
  if (stored && stored->Entry == shown) return stored->Hour;
  return shown.ToUniversalTime().Hour();
}

LargeFormViewModel::Snapshot LargeFormViewModel::TakeSnapshot() const {
  // FormTextOne and FormTextTwo are not part of it, so changing them is no edit and SaveAsync does
  // not write them.
  Snapshot form{};
  form.HourWindowEnabled = HourWindowEnabled.Get();
  // Holds the hour as it would be saved, not the date-time shown.
  form.StartHour = SavedHour(startTime_.value_or(StartTimes.front()), storedStart_);
  form.EndHour = SavedHour(endTime_.value_or(EndTimes.back()), storedEnd_);
  form.ModeEnabled = ModeEnabled.Get();
  form.AlternativeMode = AlternativeMode.Get();
  form.SecondChoiceEnabled = SecondChoiceEnabled.Get();
  form.SecondChoiceKey = SelectedSecondChoice.Get().Key;
  form.FirstChoiceEnabled = FirstChoiceEnabled.Get();
  form.FirstChoiceKey = SelectedFirstChoice.Get().Key;
  form.SubjectsEnabled = SubjectsEnabled.Get();
  for (const DataRecord43& subject : SubjectSelection) {
    // Keeps the order of SubjectSelection, which matters because the snapshots' lists are compared
    // element by element.
    if (subject.Flag) form.IncludedSubjects.push_back(subject.Number64);
  }
  form.OptionAEnabled = OptionAEnabled.Get();
  form.OptionBEnabled = OptionBEnabled.Get();
  return form;
}

// The snapshot is taken on the calling thread before Save starts. Save is static and owns its
// copy, so later edits, or the end of the form, do not affect a save under way.
platform::async::Task<> LargeFormViewModel::SaveAsync() { return Save(TakeSnapshot()); }

platform::async::Task<> LargeFormViewModel::Save(Snapshot form) {
  const auto service = platform::locator::Locator::Current().GetService<AsyncOperationsService>();
  if (!service) {
    throw platform::core::InvalidOperationError("No registration service is registered.");
  }
  co_await service->AcquireUpdateLockAsync().ResumeOffMain();
  const UpdateLockHeld held(*service);
  // Read again under the lock, so that fields the form does not edit keep their current values
  // instead of those from the last load.
  CoreRecord record = co_await service->GetSettingsAsync().ResumeOffMain();
  // A window that is off stores no hours, which ApplySettings shows as off again.
  record.WindowStartHour =
      form.HourWindowEnabled ? std::optional<std::string>(HourText(form.StartHour)) : std::nullopt;
  record.WindowEndHour =
      form.HourWindowEnabled ? std::optional<std::string>(HourText(form.EndHour)) : std::nullopt;
  record.ModeKey =
      form.ModeEnabled
          ? std::optional<std::string>(form.AlternativeMode ? ModeLiteral2 : ModeLiteral1)
          : std::nullopt;
  record.SecondChoiceKey =
      form.SecondChoiceEnabled ? std::optional<std::string>(form.SecondChoiceKey) : std::nullopt;
  record.FirstChoiceKey =
      form.FirstChoiceEnabled ? std::optional<std::string>(form.FirstChoiceKey) : std::nullopt;
  // Moving is fine since Save owns the snapshot. A part that is off stores an empty list, not a
  // missing one.
  record.SubjectIds =
      form.SubjectsEnabled ? std::move(form.IncludedSubjects) : std::vector<int64_t>{};
  record.OptionA = form.OptionAEnabled;
  record.OptionB = form.OptionBEnabled;
  // The lock is still held here and is released only after the save has ended, so a waiting load
  // reads the stored result.
  co_await service->SaveSettingsAsync(std::move(record)).ResumeOffMain();
}

void LargeFormViewModel::RunActionFor(std::string key) {
  try {
    if (!ActionAvailable()) return;
    // An unknown state counts as inactive: the key is passed on only when the platform reports
    // active, and is otherwise dropped for the default action.
    if (formActions_->IsActive().value_or(false)) {
      formActions_->RunFor(std::move(key));
    } else {
      formActions_->RunDefault();
    }
  } catch (...) {
    LargeFormLog()->Error(std::current_exception(), "The notification settings action failed.");
  }
}

void LargeFormViewModel::RunDefaultAction() {
  try {
    // Does nothing when unavailable; a failure ends in the log and does not reach the caller.
    if (ActionAvailable()) formActions_->RunDefault();
  } catch (...) {
    LargeFormLog()->Error(std::current_exception(), "The notification settings action failed.");
  }
}

}  // namespace velkaro
