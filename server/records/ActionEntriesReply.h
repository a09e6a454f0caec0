#pragma once

#include <boost/describe/class.hpp>
#include <vector>

#include "platform/json/RecordOptions.h"
#include "server/records/WorkspaceInfo.h"

namespace velkaro {

// The workspaces the signed-in user may open. A reply without the list is no reply.
struct ActionEntriesReply {
  std::vector<WorkspaceInfo> Items{};
};

BOOST_DESCRIBE_STRUCT(ActionEntriesReply, (), (Items))

inline platform::json::RecordOptions RecordOptionsOf(std::type_identity<ActionEntriesReply>) {
  return {.Members = {{"Items", {.Required = true}}}};
}

}  // namespace velkaro
