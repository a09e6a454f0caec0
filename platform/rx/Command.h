#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/async/Detach.h"
#include "platform/async/Task.h"
#include "platform/rx/ICommand.h"

namespace platform::rx {

// A plain command over a handler and an optional can-execute test. A handler that returns a
// task is started without waiting; its failure is reported as unhandled.
class Command final : public ICommand {
 public:
  using Handler = std::function<void(const core::Value&)>;
  using Condition = std::function<bool(const core::Value&)>;

  // The handler and test may take the parameter or nothing.
  template <class F, class C = std::nullptr_t>
  explicit Command(F handler, C canExecute = nullptr)
      : handler_(Adapt(std::move(handler))), canExecute_(AdaptCondition(std::move(canExecute))) {}

  bool CanExecute(const core::Value& parameter) const override;
  void Execute(const core::Value& parameter) override;
  core::Event<CanExecuteChangedArgs>& CanExecuteChanged() override { return canExecuteChanged_; }
  // Tells the command's users to ask CanExecute again.
  void ChangeCanExecute() const;

 private:
  template <class F>
  static Handler Adapt(F handler) {
    return [handler = std::move(handler)](const core::Value& parameter) mutable {
      auto call = [&] {
        if constexpr (std::is_invocable_v<F&, const core::Value&>) {
          return handler(parameter);
        } else {
          return handler();
        }
      };
      using Out = decltype(call());
      if constexpr (std::is_void_v<Out>) {
        call();
      } else {
        async::Detach(call(), "command handler");
      }
    };
  }

  template <class C>
  static Condition AdaptCondition(C canExecute) {
    if constexpr (std::is_null_pointer_v<C>) {
      return {};
    } else if constexpr (std::is_invocable_v<C&, const core::Value&>) {
      return canExecute;
    } else {
      return [canExecute = std::move(canExecute)](const core::Value&) { return canExecute(); };
    }
  }

  Handler handler_;
  Condition canExecute_;
  mutable core::Event<CanExecuteChangedArgs> canExecuteChanged_;
};

}  // namespace platform::rx
