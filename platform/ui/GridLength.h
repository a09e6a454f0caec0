#pragma once

#include <boost/describe/enum.hpp>

namespace platform::ui {

enum class GridUnitType { Absolute, Auto, Star };
BOOST_DESCRIBE_ENUM(GridUnitType, Absolute, Auto, Star)

// The height of a grid row or width of a column: a fixed length, the size of its content, or a
// weighted share of the space left.
struct GridLength {
  double Value = 1;
  GridUnitType Unit = GridUnitType::Star;

  static constexpr GridLength Absolute(double length) { return {length, GridUnitType::Absolute}; }
  static constexpr GridLength Auto() { return {1, GridUnitType::Auto}; }
  static constexpr GridLength Star(double weight = 1) { return {weight, GridUnitType::Star}; }

  constexpr bool operator==(const GridLength&) const = default;
};

}  // namespace platform::ui
