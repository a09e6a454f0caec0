#pragma once

#include <memory>
#include <utility>

#include "platform/async/MainLoop.h"

namespace velkaro {

// Posts a call of the chart builder to the main thread; the call holds the builder weakly, so it
// does nothing once the builder is gone.
template <class TBuilder, class F>
void PostToChart(const std::shared_ptr<TBuilder>& chart, F call) {
  platform::async::MainLoop::Instance().Post(
      [weak = std::weak_ptr<TBuilder>(chart), call = std::move(call)]() mutable {
        if (const auto alive = weak.lock()) call(*alive);
      });
}

}  // namespace velkaro
