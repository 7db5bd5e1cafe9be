#pragma once
// The game's icon for the window: drawn at build time from the castle front that ends the
// title (zaldor-icons), as are the desktop's icons.

#include <cstdint>

namespace zaldor {

inline constexpr int gameIconSize = 64;
// gameIconSize * gameIconSize pixels, 4 bytes each: red, green, blue, alpha.
extern const std::uint8_t gameIconRgba[gameIconSize * gameIconSize * 4];

}  // namespace zaldor
