#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "frame_loop.h"

namespace fractals {

// A saved picture's view: the moment to draw again, or why there is none
// (Spanish, UTF-8, naming the file).
using SavedView = std::variant<FrameLoop::Moment, std::string>;

// The view a PNG saved by any of the fractal programs carries in its texts
// (see picture_texts), `name` being how the message calls the file. Nothing
// in the bytes is trusted: lengths, checksums, the header and every number
// are checked. Pictures whose texts give only the camera's eye and target
// (saved before "View" was written) open too, as near as those allow.
SavedView read_saved_view(std::span<const std::uint8_t> bytes, std::string_view name);

// The same for the file at `path` (UTF-8); a file that cannot be read is
// told with the system's reason.
SavedView read_saved_view_file(const std::string& path);

}  // namespace fractals
