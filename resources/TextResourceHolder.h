#pragma once

#include "resources/TextResourceSet1.h"

namespace velkaro {

// Offers the first text table as an object, for bindings that need one to start from.
class TextResourceHolder {
 public:
  TextResourceHolder() = default;

  const TextResourceSet1& Texts() const { return texts_; }

 private:
  TextResourceSet1 texts_;
};

}  // namespace velkaro
