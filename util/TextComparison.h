#pragma once

#include <boost/describe/enum.hpp>

namespace velkaro {

// How a text search compares: code point by code point, or ignoring case as core's FoldCase
// folds it, the same in every culture.
enum class TextComparison { Exact, IgnoreCase };
BOOST_DESCRIBE_ENUM(TextComparison, Exact, IgnoreCase)

}  // namespace velkaro
