/*
 * Joins conditions into larger ones, keeping each argument in step with its placeholder.
 */
#include "platform/sql/Condition.h"

namespace platform::sql {
namespace {

// Parentheses keep an OR inside an AND grouped as built. Right's arguments follow left's, as its
// placeholders do: (a = ?) AND (b = ?).
Condition Combine(Condition left, std::string_view op, Condition right) {
  left.Sql = "(" + left.Sql + ") " + std::string(op) + " (" + right.Sql + ")";
  left.Args.insert(left.Args.end(), std::make_move_iterator(right.Args.begin()),
                   std::make_move_iterator(right.Args.end()));
  return left;
}

}  // namespace

Condition operator&&(Condition left, Condition right) {
  return Combine(std::move(left), "AND", std::move(right));
}

Condition operator||(Condition left, Condition right) {
  return Combine(std::move(left), "OR", std::move(right));
}

Condition operator!(Condition condition) {
  condition.Sql = "NOT (" + condition.Sql + ")";
  return condition;
}

}  // namespace platform::sql
