#pragma once

#include <memory>

#include "platform/async/Task.h"
#include "platform/core/Connection.h"
#include "platform/rx/ReactiveCommand.h"
#include "platform/ui/ContentPage.h"

namespace velkaro {

// A short modal note: a heading, two texts around a picture and an OK button that closes it.
// It builds its content in its constructor and has no binding context.
class CodeBuiltInfoPage final : public platform::ui::ContentPage {
 public:
  using Command = platform::rx::ReactiveCommand<>;

  CodeBuiltInfoPage();

  // Closes the page; a failure of the pop is logged.
  const std::shared_ptr<Command> CloseCommand;

  // Pops the top page of the modal stack.
  platform::async::Task<std::shared_ptr<platform::ui::Page>> Close();

 private:
  platform::core::Connection closeErrors_;
};

}  // namespace velkaro
