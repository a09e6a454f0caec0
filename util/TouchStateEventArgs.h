#pragma once

namespace velkaro {

// The state of a touch on a rounded content view as its renderer reports it: 1 when the touch
// begins, 0 when it ends, 3 when it is cancelled (dragged outside the view, or taken by the
// system).
class TouchStateEventArgs {
 public:
  explicit TouchStateEventArgs(int state);

  int State() const;
  void SetState(int state);

 private:
  int state_;
};

}  // namespace velkaro
