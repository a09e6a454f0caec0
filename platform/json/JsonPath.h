#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform::json {

// Where a reader stands inside a document ("items[3].number"), for error messages.
class JsonPath {
 public:
  void Push(std::string_view member) { segments_.emplace_back(member); }
  void Push(std::size_t index) { segments_.emplace_back(index); }
  void Pop() { segments_.pop_back(); }
  // "$" for the document itself.
  std::string ToString() const;

 private:
  std::vector<std::variant<std::string_view, std::size_t>> segments_;
};

}  // namespace platform::json
