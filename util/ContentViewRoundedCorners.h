#pragma once

#include "platform/core/Event.h"
#include "platform/ui/BindableProperty.h"
#include "platform/ui/ContentView.h"
#include "util/TouchStateEventArgs.h"

namespace velkaro {

class ContentViewRoundedCorners;

struct TouchStateChangedArgs {
  ContentViewRoundedCorners* Sender;
  TouchStateEventArgs Touch;
};

// A content view with rounded corners that reports the touches on it; its renderer draws the
// corners and raises the touch states.
class ContentViewRoundedCorners : public platform::ui::ContentView {
 public:
  // Single precision, 0 by default, one-way.
  static const platform::ui::BindableProperty CornerRadiusProperty;

  float CornerRadius() const;
  void SetCornerRadius(float value);

  // Handlers may be added and removed from any thread.
  platform::core::Event<TouchStateChangedArgs>& TouchStateChanged();
  // Runs the handlers, in the order they were added, with this view; nothing without one.
  void RaiseTouchStateChanged(const TouchStateEventArgs& args);

 private:
  platform::core::Event<TouchStateChangedArgs> touchStateChanged_;
};

}  // namespace velkaro
