#pragma once
// Which parts of a picture changed between two frames, as a few rectangles that cover
// every changed pixel and little else: the window scales and sends only those.

#include <cstdint>
#include <vector>

#include "platforms/window/SdlGeometry.h"

namespace zaldor {

// Rectangles of mode pixels, in blocks of `blockRows` rows, each block's changed columns
// gathered in runs of `blockColumns`-wide chunks (a run ends at a chunk without a change);
// empty when nothing changed. The rectangles do not overlap. `before` and `after` hold
// `width` x `height` bytes each, rows `width` apart.
std::vector<PixelRect> changedAreas(const std::uint8_t* before, const std::uint8_t* after, int width,
                                    int height, int blockRows = 8, int blockColumns = 32);

}  // namespace zaldor
