/*
 * Makes a notification category for every non-empty combination of the defined actions, so a
 * notification gets its set of buttons by naming one category. A bit mask stands for the
 * combination, and bit n selects the action at index n in both methods, which keeps names and
 * buttons in step.
 */
#include "shell/NotificationCategories.h"

#include "platform/i18n/BundleStrings.h"
#include "util/NotificationActions.h"

namespace velkaro {

using platform::ios::NotificationAction;
using platform::ios::NotificationCategory;

std::vector<NotificationCategory> NotificationCategories::Build() {
  // The titles first, once each, in action order.
  std::vector<NotificationAction> actions;
  for (const NotificationActions::Action& action : NotificationActions::All) {
    actions.push_back(NotificationAction{
        std::string(action.Identifier),
        platform::i18n::BundleStrings::LocalizedUserNotificationString(action.TitleKey),
        NotificationAction::OptionForeground});
  }
  std::vector<NotificationCategory> categories;
  // Starts at 1 to leave out the empty set. Three actions, for example, would give masks 1 to 7.
  for (int mask = 1; mask < 1 << actions.size(); ++mask) {
    NotificationCategory category{
        Identifier(mask), {}, {}, NotificationCategory::OptionCustomDismissAction};
    for (std::size_t bit = 0; bit < actions.size(); ++bit) {
      if ((mask & (1 << bit)) != 0) category.Actions.push_back(actions[bit]);
    }
    categories.push_back(std::move(category));
  }
  return categories;
}

std::string NotificationCategories::Identifier(int mask) {
  std::string identifier;
  // Mask 5, binary 101, joins the parts at index 0 and 2, then the suffix.
  for (std::size_t bit = 0; bit < NotificationActions::All.size(); ++bit) {
    if ((mask & (1 << bit)) != 0) identifier += NotificationActions::All[bit].CategoryPart;
  }
  return identifier + std::string(NotificationActions::CategorySuffix);
}

}  // namespace velkaro
