#pragma once

#include <boost/json/basic_parser.hpp>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/NearestDouble.h"

// What the hand-written readers of rows share of Boost.JSON's event interface: no limits,
// nothing to do at the document's ends, for comments or the parts of a number, and each key and
// string joined from the parts the parser hands it in. Derived takes the whole ones as
// Key(std::string_view) and String(std::string_view), and every value event itself.
template <class Derived>
class RowEvents {
 public:
  static constexpr std::size_t max_object_size = std::size_t(-1);
  static constexpr std::size_t max_array_size = std::size_t(-1);
  static constexpr std::size_t max_key_size = std::size_t(-1);
  static constexpr std::size_t max_string_size = std::size_t(-1);

  bool on_document_begin(boost::system::error_code&) { return true; }
  bool on_document_end(boost::system::error_code&) { return true; }
  bool on_key_part(boost::json::string_view part, std::size_t, boost::system::error_code&) {
    parts_.append(part.data(), part.size());
    return true;
  }
  bool on_key(boost::json::string_view last, std::size_t, boost::system::error_code&) {
    static_cast<Derived*>(this)->Key(Whole(last));
    parts_.clear();
    return true;
  }
  bool on_string_part(boost::json::string_view part, std::size_t, boost::system::error_code&) {
    parts_.append(part.data(), part.size());
    return true;
  }
  bool on_string(boost::json::string_view last, std::size_t, boost::system::error_code&) {
    static_cast<Derived*>(this)->String(Whole(last));
    parts_.clear();
    return true;
  }
  bool on_number_part(boost::json::string_view, boost::system::error_code&) { return true; }
  bool on_comment_part(boost::json::string_view, boost::system::error_code&) { return true; }
  bool on_comment(boost::json::string_view, boost::system::error_code&) { return true; }

 protected:
  // The parser's own double is a unit off in the last place for some texts, where the project
  // reads the nearest; the whole text is in one buffer, so the project reads the number from it.
  static double RealOf(boost::json::string_view text) {
    return platform::core::NearestDouble({text.data(), text.size()});
  }

 private:
  std::string_view Whole(boost::json::string_view last) {
    if (parts_.empty()) return {last.data(), last.size()};
    return parts_.append(last.data(), last.size());
  }

  std::string parts_;
};

// Parses the whole text with a handler made of the arguments.
template <class Events, class... Arguments>
void ParseRows(const std::string& text, Arguments&&... arguments) {
  boost::json::basic_parser<Events> parser({}, std::forward<Arguments>(arguments)...);
  boost::system::error_code error;
  parser.write_some(false, text.data(), text.size(), error);
  if (error) throw std::runtime_error(error.message());
}
