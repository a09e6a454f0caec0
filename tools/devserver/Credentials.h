#pragma once

#include <map>
#include <string>
#include <string_view>

namespace velkaro::devserver {

// The users the server signs in, with their passwords. There is no built-in user.
class Credentials {
 public:
  // Adds "name:password" lines (the first colon separates); blank lines and lines starting
  // with '#' are skipped. A line without a name or a colon is an ArgumentError naming its
  // number, and nothing of the text is added.
  void AddLines(std::string_view text);

  // "name:password"; ArgumentError without a name or a colon.
  void Add(std::string_view entry);
  bool Empty() const { return users_.empty(); }
  // Compares the password in time that does not depend on where it differs; an unknown user
  // is compared against a stand-in so it takes as long.
  bool Check(std::string_view name, std::string_view password) const;

 private:
  std::map<std::string, std::string, std::less<>> users_;
};

}  // namespace velkaro::devserver
