#pragma once

#include <cstdint>
#include <optional>

class QWidget;

namespace fractals {

// The colour X paints into the part of a window that has just grown, before
// the program gets to paint there (a frame may be tens of milliseconds
// away). Left to Qt and the window manager it is white, a flash over a dark
// picture; set to the colour at the picture's edges, the new part carries the
// picture on until it is stretched over it. Does nothing on other platforms.
class X11WindowBackground {
public:
    explicit X11WindowBackground(const QWidget& window) : window_(window) {}
    X11WindowBackground(const X11WindowBackground&) = delete;
    X11WindowBackground& operator=(const X11WindowBackground&) = delete;

    // `rgb` is 0x00RRGGBB. Told to X only when it, or the X11 window, changed.
    void set(std::uint32_t rgb);

private:
    // The pixel value of `rgb` in the window's visual; none for a visual
    // without colour masks (X then keeps its own background).
    std::optional<std::uint32_t> pixel_of(std::uint32_t rgb) const;

    const QWidget& window_;
    unsigned long window_id_ = 0;
    // The window visual's colour masks, read once per X11 window.
    std::uint32_t red_mask_ = 0, green_mask_ = 0, blue_mask_ = 0;
    std::optional<std::uint32_t> set_rgb_;
};

}  // namespace fractals
