/*
 * Fills the settings page's properties and its sections of label and value texts. Create builds
 * the object first and starts the address and unit reads afterwards, because their callbacks need
 * a weak pointer to the shared owner. Those callbacks post to the main loop before they touch a
 * property. storedUnit_ and unitChosen_, both under unitMutex_, link reading the unit with storing
 * it: a restored value is not written back, and it does not replace a choice already made.
 */
#include "viewmodels/dashboard/ParameterSettingsViewModel.h"

#include <cmath>
#include <exception>
#include <string_view>
#include <utility>

#include "charts/TemperatureChartBuilder.h"
#include "platform/async/Detach.h"
#include "platform/async/MainLoop.h"
#include "platform/cache/ObjectCache.h"
#include "platform/core/Culture.h"
#include "platform/core/Error.h"
#include "platform/core/Format.h"
#include "platform/core/Value.h"
#include "platform/locator/Locator.h"
#include "platform/rx/Skip.h"
#include "resources/TextResourceSet3.h"
#include "server/IShellStateService.h"
#include "settings/AppObjectCache.h"
#include "settings/IApiEnvironmentService.h"
#include "util/DisplayText.h"
#include "util/ParameterCache.h"
#include "viewmodels/IconNames.h"

namespace velkaro {

namespace {

using Texts = TextResourceSet3;

constexpr std::string_view NumberFormat = "{0}";
constexpr std::string_view CelsiusText = "°C";
constexpr std::string_view FahrenheitText = "°F";
constexpr std::string_view UnitReadErrorText = "The temperature unit could not be read.";

std::string UnitKey() { return std::string(TemperatureChartBuilder::TemperatureUnitKey); }

}  // namespace

std::shared_ptr<ParameterSettingsViewModel> ParameterSettingsViewModel::Create(
    const RightsSet& rights) {
  // The constructor is private, which std::make_shared could not call, so the new object is handed
  // to the pointer directly.
  std::shared_ptr<ParameterSettingsViewModel> model(new ParameterSettingsViewModel(rights));
  model->ShowServerAddress(model);
  model->ReadTemperatureUnit(model);
  // The initial no is no choice: only changes are stored.
  model->connections_.push_back((model->UseFahrenheit.Changes() | platform::rx::Skip(1))
                                    .Subscribe([weak = std::weak_ptr(model)](bool value) {
                                      // The model owns this subscription, so capturing a shared
                                      // pointer would make a cycle and keep the model alive for
                                      // good.
                                      if (const auto alive = weak.lock()) {
                                        alive->StoreTemperatureUnit(value);
                                      }
                                    }));
  return model;
}

ParameterSettingsViewModel::ParameterSettingsViewModel(const RightsSet& rights)
    : noOp_(Command::Create([] {})) {
  Title.Set(Texts::SettingsTitleText().value_or(""));
  Icon.Set(std::string(IconNames::Settings));
  Subtitle.Set(Texts::SettingsSubtitleText().value_or(""));
  // The order carries meaning: item 0, °C, stands for false in UseFahrenheit and item 1, °F, for
  // true. Swapping them would reverse the choice.
  TemperatureUnits.Set({std::string(CelsiusText), std::string(FahrenheitText)});
  // The getter reads sections_ when asked, so it may be defined before the sections are filled.
  DefineProperty<std::vector<ParameterSection>>("Sections", [this] { return sections_; });
  DefineProperty<std::shared_ptr<platform::rx::ICommand>>("NoOpCommand", [this] { return noOp_; });

  const auto shellState = platform::locator::Locator::Current().GetService<IShellStateService>();
  if (shellState) UserText.Set(shellState->UserName().value_or(""));

  // Without the right the page gets one section with a header and no entries, and no parameter is
  // read. The properties set above stay, and Create still starts the address and unit reads.
  if (!rights.HasRight(RightId::ParameterSettings)) {
    sections_.push_back({Texts::NoAccessText().value_or(""), {}});
    return;
  }
  using enum ParameterId;
  // The last argument is the default handed to the parameter cache, and the formatter decides how
  // it looks. Under FormatOptionalNumber, -1 comes out as the not-set text, while 14 and even 0
  // show as numbers; under FormatOnOff, 0 shows as not set.
  sections_.push_back(
      {Texts::SectionOneText().value_or(""),
       {MakeParameterEntry(Flag6020, FormatOnOff, 0),
        MakeParameterEntry(Value6023, FormatOptionalNumber, -1),
        MakeParameterEntry(Value6024, FormatOptionalNumber, -1),
        MakeParameterEntry(Value6021, FormatOptionalNumber, 14),
        MakeParameterEntry(Value6022, FormatOptionalNumber, 14),
        MakeParameterEntry(Value6026, FormatOptionalNumber, -1),
        MakeParameterEntry(Value6025, FormatOptionalNumber, -1),
        MakeParameterEntry(Value6028, FormatOptionalNumber, -1),
        MakeParameterEntryInGroup(ParameterGroup::Extended, Value6500, FormatOptionalNumber, -1),
        MakeParameterEntry(Value6027, FormatOptionalNumber, -1),
        MakeParameterEntry(Flag6029, FormatOnOff, 0), MakeParameterEntry(Flag6030, FormatOnOff, 0),
        MakeParameterEntry(Flag6501, FormatOnOff, 0),
        MakeParameterEntry(Value6502, FormatOptionalNumber, 0),
        MakeParameterEntry(Value7000, FormatOptionalNumber, 2)}});
  // SettingDashboardItem::Create uses the same default of 266 for ElapsedDaysLimit. Change both
  // together, or the page may show another threshold than the tile applies.
  sections_.push_back({Texts::SectionTwoText().value_or(""),
                       {MakeParameterEntry(DayCountLimit, FormatOptionalNumber, 21),
                        MakeParameterEntry(DateAgeLimit, FormatOptionalNumber, 14),
                        MakeParameterEntry(DayCountRangeLow, FormatOptionalNumber, 40),
                        MakeParameterEntry(DayCountRangeHigh, FormatOptionalNumber, 200),
                        MakeParameterEntry(ElapsedDaysLimit, FormatOptionalNumber, 266)}});
}

ParameterEntry ParameterSettingsViewModel::MakeParameterEntry(ParameterId id, Formatter format,
                                                              double defaultValue) {
  return MakeParameterEntryInGroup(ParameterGroup::Standard, id, format, defaultValue);
}

ParameterEntry ParameterSettingsViewModel::MakeParameterEntryInGroup(ParameterGroup group,
                                                                     ParameterId id,
                                                                     Formatter format,
                                                                     double defaultValue) {
  // The value is formatted into text here, so an entry is a snapshot that does not follow later
  // parameter changes.
  return {DisplayText(platform::core::Value(id)),
          format(ParameterCache::GetParameter(group, id, defaultValue))};
}

// Stored values come from the server: whatever they hold, nothing here converts them to an
// integer, and one that is no number shows as not set.
std::string ParameterSettingsViewModel::FormatOnOff(double value) {
  // The fraction is cut off first: 0.9 becomes 0 and shows as not set, 1.7 becomes 1 and shows as
  // on. There is no separate off text.
  if (std::isfinite(value) && std::trunc(value) > 0) return Texts::OnText().value_or("");
  return Texts::NotSetText().value_or("");
}

std::string ParameterSettingsViewModel::FormatOptionalNumber(double value) {
  // The finite test is needed beside the comparison, since NaN < 0 is false and NaN would
  // otherwise be formatted as a number. Zero is a set value here.
  if (!std::isfinite(value) || value < 0) return Texts::NotSetText().value_or("");
  return platform::core::Format(platform::core::Culture::Current(), NumberFormat, {value});
}

// The environment restores its choice after start; until then it has no address to show.
void ParameterSettingsViewModel::ShowServerAddress(
    const std::shared_ptr<ParameterSettingsViewModel>& self) {
  const auto environment =
      platform::locator::Locator::Current().GetService<IApiEnvironmentService>();
  if (!environment) return;
  const platform::async::Task<bool> restored = environment->InitializationTask();
  // If the environment is ready, the address is set right here, so the page has it as soon as
  // Create returns.
  if (restored.IsCompleted()) {
    ServerAddress.Set(environment->CurrentBaseUrl().value_or(""));
    return;
  }
  // The model is held weakly, so a closed page can be freed meanwhile; the environment is held
  // strongly, because its address is read only in the posted step.
  restored.OnCompleted([weak = std::weak_ptr(self), environment] {
    platform::async::MainLoop::Instance().Post([weak, environment] {
      if (const auto alive = weak.lock()) {
        alive->ServerAddress.Set(environment->CurrentBaseUrl().value_or(""));
      }
    });
  });
}

// The store answers on its own thread; the picker bound to the unit is the main thread's.
void ParameterSettingsViewModel::ReadTemperatureUnit(
    const std::shared_ptr<ParameterSettingsViewModel>& self) {
  // The lambda turns an exception thrown by the call itself into a failed task, so both kinds of
  // failure meet in the one handler below.
  const platform::async::Task<bool> read = [] {
    try {
      return AppObjectCache::UserAccount().Get<bool>(UnitKey());
    } catch (...) {
      return platform::async::Task<bool>::FromError(std::current_exception());
    }
  }();
  read.OnCompleted([weak = std::weak_ptr(self), read] {
    std::exception_ptr failure = read.Error();
    if (failure) {
      try {
        // Rethrowing is how an exception_ptr reveals its type. A missing key is an ordinary case
        // and passes silently; other failures are logged, and both leave the unit as it is.
        std::rethrow_exception(failure);
      } catch (const platform::core::KeyNotFoundError&) {
        // Nothing stored yet: the unit stays no.
        return;
      } catch (...) {
        platform::locator::Locator::Current().GetLogger<ParameterSettingsViewModel>()->Warn(
            failure, UnitReadErrorText);
        return;
      }
    }
    platform::async::MainLoop::Instance().Post([weak, stored = read.Result()] {
      if (const auto alive = weak.lock()) alive->RestoreTemperatureUnit(stored);
    });
  });
}

// A choice the page made while the read was under way stands.
void ParameterSettingsViewModel::RestoreTemperatureUnit(bool stored) {
  {
    std::lock_guard lock(unitMutex_);
    if (unitChosen_) return;
    // Recorded before the property changes, so that StoreTemperatureUnit, called by that change,
    // finds the same value and writes nothing.
    storedUnit_ = stored;
  }
  // Set outside the lock: the change can lead into StoreTemperatureUnit on this thread, which
  // takes the same mutex, and a std::mutex cannot be locked twice by one thread.
  UseFahrenheit.Set(stored);
}

// Marks the unit as chosen even if the value is already stored, so a read that finishes later is
// ignored. Until something is restored or chosen, storedUnit_ is empty and equals neither value,
// so a first choice is written. After true was restored, a change to false is written, and the
// notification of true itself is not.
void ParameterSettingsViewModel::StoreTemperatureUnit(bool value) {
  {
    std::lock_guard lock(unitMutex_);
    unitChosen_ = true;
    if (storedUnit_ == value) return;
    storedUnit_ = value;
  }
  // The write starts after the lock is released and nobody waits for it, so the page is not held
  // up.
  platform::async::Detach(AppObjectCache::UserAccount().Insert(UnitKey(), value),
                          "the temperature unit's cache write");
}

}  // namespace velkaro
