#pragma once

namespace orbek {

// Makes the menu's three-dimensional buttons known to scene data.
void registerMenuButtonComponents();

}  // namespace orbek
