#pragma once

namespace velkaro {

// Answers no to its one question; registered where no real answer exists on this platform.
class NullAnswerService {
 public:
  bool Answer() const;
};

}  // namespace velkaro
