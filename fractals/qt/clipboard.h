#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QMimeData;

namespace fractals {

// `pixels` (0xAARRGGBB, rows of `width`) on the system's clipboard as a
// picture, through Qt (X11 and Wayland alike); the reason in Spanish when
// there is no clipboard to put it on.
std::optional<std::string> put_picture_on_clipboard(const std::vector<std::uint32_t>& pixels,
                                                    int width, int height);

// The one local file dropped, in UTF-8: nothing for text, links or several files.
std::optional<std::string> dropped_file(const QMimeData* data);

}  // namespace fractals
