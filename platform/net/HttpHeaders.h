#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::net {

// Header fields in the order they were added; names compare without regard to case.
class HttpHeaders {
 public:
  using Field = std::pair<std::string, std::string>;

  // Appends a field, also when one of that name exists.
  void Add(std::string name, std::string value);
  // Replaces the first field of that name in place and drops the others; appends when absent.
  void Set(std::string_view name, std::string value);
  void Remove(std::string_view name);

  std::optional<std::string> Get(std::string_view name) const;
  bool Contains(std::string_view name) const { return Get(name).has_value(); }

  // Whether the "Connection" field asks to close the connection after the exchange; absent until
  // set. Setting true adds the "close" option, false or absent removes it.
  std::optional<bool> ConnectionClose() const { return connectionClose_; }
  void SetConnectionClose(std::optional<bool> close);

  const std::vector<Field>& Fields() const { return fields_; }
  bool Empty() const { return fields_.empty(); }

  static bool NameEquals(std::string_view a, std::string_view b);

 private:
  std::vector<Field> fields_;
  std::optional<bool> connectionClose_;
};

}  // namespace platform::net
