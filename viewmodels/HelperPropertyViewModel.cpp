/*
 * Searches entities on the server, giving the base class the call to make and the caption to show.
 */
#include "viewmodels/HelperPropertyViewModel.h"

#include "platform/core/Text.h"
#include "resources/TextResourceSet3.h"

namespace velkaro {

HelperPropertyViewModel::HelperPropertyViewModel()
    : RemoteSearchViewModel(
          [](IServerApi& api, const Text& text) {
            // Blank text takes the overload without a text, so spaces alone are not sent as a
            // search term.
            return platform::core::IsBlank(text) ? api.Operation03(1, PageSize)
                                                 : api.Operation03(text, 1, PageSize);
          },
          &TextResourceSet3::SearchListCaption) {}

}  // namespace velkaro
