#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::json {

// Where a reader stands inside a document ("items[3].number"), for error messages.
class JsonPath {
 public:
  void Push(std::string_view member) { segments_.push_back({member, 0, false}); }
  void Push(std::size_t index) { segments_.push_back({{}, index, true}); }
  void Pop() { segments_.pop_back(); }
  // "$" for the document itself.
  std::string ToString() const;

 private:
  // Plain data, so a push stays cheap: the readers push a segment for every value they read.
  struct Segment {
    std::string_view Member;
    std::size_t Index;
    bool IsIndex;
  };
  std::vector<Segment> segments_;
};

}  // namespace platform::json
