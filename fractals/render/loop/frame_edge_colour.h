#pragma once

#include <cstdint>

#include "frame.h"

namespace fractals {

// The mean colour (0x00RRGGBB) of a frame's right column and bottom row: what
// a window that grows right and down shows in its new part before the frame
// is stretched over it. Black when there is no frame yet.
std::uint32_t frame_edge_colour(const Frame& frame);

}  // namespace fractals
