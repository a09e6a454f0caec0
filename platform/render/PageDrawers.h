#pragma once

namespace platform::render {

class DrawerRegistry;

// The drawers of the toolkit's pages: each shows its current page, then its own bars above it.
void RegisterPageDrawers(DrawerRegistry& registry);

}  // namespace platform::render
