#pragma once

#include <string>
#include <vector>

#include "platform/sql/SqlValue.h"

namespace platform::sql {

// A WHERE clause with its parameter values, in the order of its placeholders.
struct Condition {
  std::string Sql;
  std::vector<SqlValue> Args;
};

Condition operator&&(Condition left, Condition right);
Condition operator||(Condition left, Condition right);
Condition operator!(Condition condition);

}  // namespace platform::sql
