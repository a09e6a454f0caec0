#pragma once

namespace velkaro {

// The app's renderers of its controls, over the toolkit's and the charting package's own, and
// the drawer of its rounded content view. The toolkit's initialisation registers the defaults,
// and a later registration for a control replaces an earlier one, so this runs right after it.
// Main thread only.
class AppRenderers {
 public:
  static void Register();
};

}  // namespace velkaro
