/*
 * Turns JSON text, given directly or found among the embedded files, into a shared immutable
 * object, and hands it to a root section that answers the lookups.
 */
#include "platform/json/Configuration.h"

#include <string>

#include "platform/core/Error.h"
#include "platform/json/EmbeddedFiles.h"
#include "platform/json/JsonError.h"
#include "platform/json/JsonText.h"

namespace platform::json {

// An empty object stands in for no document, so lookups need no null check.
Configuration::Configuration() : Configuration(std::make_shared<const boost::json::object>()) {}

// The root section gets both the owner and a reference into it, so document must not be null.
Configuration::Configuration(std::shared_ptr<const boost::json::object> document)
    : root_(document, *document) {}

Configuration Configuration::FromJsonText(std::string_view text) {
  boost::json::value document = ParseJson(text);
  auto* object = document.if_object();
  if (object == nullptr) throw JsonError("The configuration is not a JSON object.");
  return Configuration(std::make_shared<const boost::json::object>(std::move(*object)));
}

Configuration Configuration::FromEmbeddedFile(std::string_view name, bool optional,
                                              bool /*reloadOnChange*/) {
  const auto content = EmbeddedFiles::Find(name);
  if (!content) {
    if (optional) return Configuration();
    throw core::KeyNotFoundError("The configuration file " + std::string(name) +
                                 " is not embedded in the program.");
  }
  return FromJsonText(*content);
}

}  // namespace platform::json
