#pragma once

#include <memory>
#include <vector>

#include "pages/OpeningGate.h"
#include "platform/async/Task.h"
#include "platform/core/Connection.h"
#include "platform/ui/ContentPage.h"
#include "platform/ui/Picker.h"
#include "platform/ui/TableView.h"
#include "server/ICurrentContextService.h"
#include "viewmodels/dashboard/ParameterSettingsViewModel.h"

namespace velkaro {

// The settings and information table: the app's texts, the server and the user, the temperature
// unit picker, a button that opens the notification settings form, and the stored parameters in
// their groups, read once. Main thread.
class TableFormPage final : public platform::ui::ContentPage {
 public:
  // Made through its shared owner, since opening the form outlives the command's result. No
  // service, or one without a context, gives a table without rights.
  static std::shared_ptr<TableFormPage> Create(std::shared_ptr<ICurrentContextService> service);

  const std::shared_ptr<ParameterSettingsViewModel> ViewModel;
  // Item 1 is the second unit.
  const std::shared_ptr<platform::ui::Picker> OptionPicker =
      std::make_shared<platform::ui::Picker>();
  const std::shared_ptr<platform::ui::TableSection> ParameterSection =
      std::make_shared<platform::ui::TableSection>();

 private:
  explicit TableFormPage(std::shared_ptr<ICurrentContextService> service);

  void BuildLayout();
  void FillParameters();
  void FollowOption();
  // Pushes a new notification settings form while this page is on a shown navigation; a failure
  // shows the error alert.
  static platform::async::Task<> OpenNotificationSettings(std::weak_ptr<TableFormPage> page);

  const std::shared_ptr<ICurrentContextService> service_;
  OpeningGate opening_;
  std::vector<platform::core::Connection> connections_;
};

}  // namespace velkaro
