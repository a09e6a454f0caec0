/*
 * Maps the view model's on and off marks to the image names of the matching channel pictures, for
 * bindings that only read; the reverse direction throws.
 */
#include "pages/ChannelMarkImageConverter.h"

#include <string>

#include "pages/views/ImageNames.h"
#include "platform/core/Error.h"
#include "viewmodels/LargeFormViewModel.h"

namespace velkaro {

using platform::core::Value;

Value ChannelMarkImageConverter::Convert(const Value& value, std::type_index, const Value&,
                                         const platform::core::Culture&) const {
  // A value that is not a string gives an empty Value, as does a string that is neither mark.
  if (!value.Is<std::string>()) return {};
  const std::string& mark = value.As<std::string>();
  if (mark == LargeFormViewModel::MarkOn) return std::string(ImageNames::ChannelOn);
  if (mark == LargeFormViewModel::MarkOff) return std::string(ImageNames::ChannelOff);
  return {};
}

Value ChannelMarkImageConverter::ConvertBack(const Value&, std::type_index, const Value&,
                                             const platform::core::Culture&) const {
  throw platform::core::NotImplementedError();
}

}  // namespace velkaro
