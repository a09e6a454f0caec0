#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::json {

// Where a reader stands inside a document ("items[3].number"), for error messages.
class JsonPath {
 public:
  // The segments before the path's own ones, kept by a reader of its own: written only when the
  // path is shown, so that the reader does no bookkeeping for the path while nothing fails.
  class Lead {
   public:
    // Appends the segments to the text, each as AppendMember or AppendIndex writes it.
    virtual void Write(std::string& text) const = 0;

   protected:
    ~Lead() = default;
  };

  JsonPath() = default;
  explicit JsonPath(const Lead& lead) : lead_(&lead) {}

  void Push(std::string_view member) { segments_.push_back({member, 0, false}); }
  void Push(std::size_t index) { segments_.push_back({{}, index, true}); }
  void Pop() { segments_.pop_back(); }
  // "$" for the document itself.
  std::string ToString() const;

  static void AppendMember(std::string& text, std::string_view member);
  static void AppendIndex(std::string& text, std::size_t index);

 private:
  // Plain data, so a push stays cheap: the tree readers push a segment for every value they read.
  struct Segment {
    std::string_view Member;
    std::size_t Index;
    bool IsIndex;
  };
  const Lead* lead_ = nullptr;
  std::vector<Segment> segments_;
};

}  // namespace platform::json
