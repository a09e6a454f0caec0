#pragma once

namespace platform::render {

class DrawerRegistry;

// The drawers of the toolkit's controls: labels, buttons, text fields, switches, pickers,
// activity indicators, images, boxes and plot views.
void RegisterControlDrawers(DrawerRegistry& registry);

}  // namespace platform::render
