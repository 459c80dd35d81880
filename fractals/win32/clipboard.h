#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fractals {

// `pixels` (0xAARRGGBB, rows of `width`, top first) on the clipboard as a
// device-independent bitmap (CF_DIB), owned by `owner`; the reason in
// Spanish when the clipboard could not take it.
std::optional<std::string> put_picture_on_clipboard(HWND owner,
                                                    const std::vector<std::uint32_t>& pixels,
                                                    int width, int height);

}  // namespace fractals
