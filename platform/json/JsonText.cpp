#include "platform/json/JsonText.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <utility>

#include "platform/json/JsonError.h"

namespace platform::json {

boost::json::value ParseJson(std::string_view text, boost::json::storage_ptr storage) {
  boost::system::error_code error;
  boost::json::value value = boost::json::parse(boost::json::string_view(text.data(), text.size()),
                                                error, std::move(storage));
  if (error) throw JsonError("Invalid JSON text: " + error.message());
  return value;
}

std::string WriteJson(const boost::json::value& value) { return boost::json::serialize(value); }

}  // namespace platform::json
