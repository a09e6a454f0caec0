#pragma once

#include <boost/describe/enum.hpp>

namespace platform::ui {

// Which parts of a child's layout bounds are proportions of the layout's size. Flags combine.
enum class AbsoluteLayoutFlags {
  None = 0,
  XProportional = 1,
  YProportional = 2,
  PositionProportional = 3,
  WidthProportional = 4,
  HeightProportional = 8,
  SizeProportional = 12,
  All = 15
};
BOOST_DESCRIBE_ENUM(AbsoluteLayoutFlags, None, XProportional, YProportional, PositionProportional,
                    WidthProportional, HeightProportional, SizeProportional, All)

constexpr bool HasFlag(AbsoluteLayoutFlags flags, AbsoluteLayoutFlags flag) {
  return (static_cast<int>(flags) & static_cast<int>(flag)) == static_cast<int>(flag);
}

}  // namespace platform::ui
