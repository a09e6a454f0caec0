#pragma once

#include <array>
#include <string_view>

namespace velkaro {

// The app's three notification actions, one per alert group, and the in-app targets they route
// to. The identifiers are what the categories register, what the notification centre reports
// back and what pages compare targets with, so every part of the app takes them from here.
class NotificationActions {
 public:
  struct Action {
    // What the chosen action reports to the notification centre's delegate.
    std::string_view Identifier;
    // The in-app target the action routes to.
    std::string_view Target;
    // The key of the action's title in the app bundle's strings.
    std::string_view TitleKey;
    // The category identifier's part for the action's alert group.
    std::string_view CategoryPart;
  };

  static constexpr Action Heat{"velkaro.action.heat-alerts", "HeatAlerts", "HEAT_ALERTS_ACTION",
                               "heat-"};
  static constexpr Action Health{"velkaro.action.health-alerts", "HealthAlerts",
                                 "HEALTH_ALERTS_ACTION", "health-"};
  static constexpr Action System{"velkaro.action.system-alerts", "SystemAlerts",
                                 "SYSTEM_ALERTS_ACTION", "system-"};

  // In bit order: bit 0 of a category's mask is the heat group, bit 1 health, bit 2 system.
  static constexpr std::array<Action, 3> All{Heat, Health, System};

  // Every category identifier ends with it, after the parts of its groups in bit order.
  static constexpr std::string_view CategorySuffix = "category";

  // Under this key a local notification's user info and a remote notification's payload carry
  // the in-app target.
  static constexpr std::string_view TargetKey = "target";
};

}  // namespace velkaro
