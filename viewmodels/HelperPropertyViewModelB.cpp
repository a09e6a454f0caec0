/*
 * Gives the base search its server call and caption, and exposes the page's SelectedNumber under a
 * name that can be read and written.
 */
#include "viewmodels/HelperPropertyViewModelB.h"

#include "platform/core/Text.h"
#include "resources/TextResourceSet3.h"

namespace velkaro {

HelperPropertyViewModelB::HelperPropertyViewModelB()
    : RemoteSearchViewModel(
          [](IServerApi& api, const Text& text) {
            // Blank text takes the overload without one; page 1 either way.
            return platform::core::IsBlank(text) ? api.Operation36(1, PageSize)
                                                 : api.Operation36(text, 1, PageSize);
          },
          &TextResourceSet3::SearchListCaptionB) {
  DefineProperty<int32_t>(
      "SelectedNumber", [this] { return SelectedNumber; },
      [this](int32_t value) { SelectedNumber = value; });
}

}  // namespace velkaro
