#pragma once

namespace platform::render {

class DrawerRegistry;

// The drawers of lists, tables and the toolkit's cells. Each row is drawn by its cell's drawer,
// then underlined by a separator.
void RegisterListDrawers(DrawerRegistry& registry);

}  // namespace platform::render
