#pragma once

#include <boost/describe/class.hpp>
#include <vector>

#include "server/records/WorkspaceInfo.h"

namespace velkaro {

// The workspaces the signed-in user may open.
struct ActionEntriesReply {
  std::vector<WorkspaceInfo> Items{};
};

BOOST_DESCRIBE_STRUCT(ActionEntriesReply, (), (Items))

}  // namespace velkaro
