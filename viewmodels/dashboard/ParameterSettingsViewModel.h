#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Connection.h"
#include "platform/rx/NotifyingObject.h"
#include "platform/rx/Property.h"
#include "platform/rx/ReactiveCommand.h"
#include "platform/rx/Unit.h"
#include "server/records/RightsSet.h"
#include "util/ParameterGroup.h"
#include "util/ParameterId.h"
#include "viewmodels/dashboard/ParameterSection.h"

namespace velkaro {

// The settings page: the stored parameters, read once, for users with the parameter settings
// right; the server address and the signed-in user; and the temperature unit the temperature
// chart reads, kept in the persistent store.
class ParameterSettingsViewModel final : public platform::rx::NotifyingObject {
 public:
  using Formatter = std::string (*)(double);
  using Command = platform::rx::ReactiveCommand<platform::rx::Unit, platform::rx::Unit>;

  // Main thread. The stored unit and the environment's address arrive later, on the main
  // thread, unless they are there already.
  static std::shared_ptr<ParameterSettingsViewModel> Create(const RightsSet& rights);

  platform::rx::Property<std::string> Title{this, "Title"};
  platform::rx::Property<std::string> Icon{this, "Icon"};
  platform::rx::Property<std::string> Subtitle{this, "Subtitle"};
  platform::rx::Property<std::string> ServerAddress{this, "ServerAddress"};
  platform::rx::Property<std::string> UserText{this, "UserText"};
  // Every change is stored; the page sets it from its picker, item 1 being yes.
  platform::rx::Property<bool> UseFahrenheit{this, "UseFahrenheit", false};
  platform::rx::Property<std::vector<std::string>> TemperatureUnits{this, "TemperatureUnits"};

  const std::vector<ParameterSection>& Sections() const { return sections_; }
  // Does nothing and can always run; the page acts on its results.
  const std::shared_ptr<Command>& NoOpCommand() const { return noOp_; }

  static ParameterEntry MakeParameterEntry(ParameterId id, Formatter format, double defaultValue);
  static ParameterEntry MakeParameterEntryInGroup(ParameterGroup group, ParameterId id,
                                                  Formatter format, double defaultValue);
  // The on text for a value whose whole part is above 0, else the not-set text.
  static std::string FormatOnOff(double value);
  // The not-set text for a negative value, else the value in the number format.
  static std::string FormatOptionalNumber(double value);

 private:
  explicit ParameterSettingsViewModel(const RightsSet& rights);

  void ShowServerAddress(const std::shared_ptr<ParameterSettingsViewModel>& self);
  void ReadTemperatureUnit(const std::shared_ptr<ParameterSettingsViewModel>& self);
  void RestoreTemperatureUnit(bool stored);
  void StoreTemperatureUnit(bool value);

  std::vector<ParameterSection> sections_;
  std::shared_ptr<Command> noOp_;
  // What the store holds, as far as this knows, and whether the page chose already.
  std::mutex unitMutex_;
  std::optional<bool> storedUnit_;
  bool unitChosen_ = false;
  std::vector<platform::core::Connection> connections_;
};

}  // namespace velkaro
