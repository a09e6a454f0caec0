#pragma once

#include <boost/describe/enum.hpp>

namespace platform::ui {

enum class LayoutAlignment { Start, Center, End, Fill };
BOOST_DESCRIBE_ENUM(LayoutAlignment, Start, Center, End, Fill)

// Where a view sits in the space its layout gives it, and whether it asks for the space left
// over (expansion; stack layouts share it among the expanding children).
struct LayoutOptions {
  LayoutAlignment Alignment = LayoutAlignment::Fill;
  bool Expands = false;

  static constexpr LayoutOptions Start() { return {LayoutAlignment::Start, false}; }
  static constexpr LayoutOptions Center() { return {LayoutAlignment::Center, false}; }
  static constexpr LayoutOptions End() { return {LayoutAlignment::End, false}; }
  static constexpr LayoutOptions Fill() { return {LayoutAlignment::Fill, false}; }
  static constexpr LayoutOptions StartAndExpand() { return {LayoutAlignment::Start, true}; }
  static constexpr LayoutOptions CenterAndExpand() { return {LayoutAlignment::Center, true}; }
  static constexpr LayoutOptions EndAndExpand() { return {LayoutAlignment::End, true}; }
  static constexpr LayoutOptions FillAndExpand() { return {LayoutAlignment::Fill, true}; }

  constexpr bool operator==(const LayoutOptions&) const = default;
};

}  // namespace platform::ui
