#pragma once

namespace platform::render {

class DrawerRegistry;

// The drawers of the views that hold others: content views, frames, rounded-corner views,
// scroll views and layouts.
void RegisterContainerDrawers(DrawerRegistry& registry);

}  // namespace platform::render
