/*
 * Sets the X11 background pixel of a window to an RGB colour. On first use, or when the X11 window
 * changes, set finds the window's visual and keeps its colour masks. pixel_of turns the colour
 * into a pixel value through those masks, and X is told only when the colour differs from the one
 * last set.
 */
#include "x11_window_background.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <bit>
#include <cstdlib>

namespace fractals {

namespace {

xcb_connection_t* x11_connection()
{
    // Other platforms may answer as X11 too (offscreen does), without a connection.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

// Walks every screen, depth and visual in the connection's setup for the one with this id; null
// when none matches.
const xcb_visualtype_t* find_visual(xcb_connection_t* connection, xcb_visualid_t id)
{
    for (auto screen = xcb_setup_roots_iterator(xcb_get_setup(connection)); screen.rem;
         xcb_screen_next(&screen)) {
        for (auto depth = xcb_screen_allowed_depths_iterator(screen.data); depth.rem;
             xcb_depth_next(&depth)) {
            for (auto visual = xcb_depth_visuals_iterator(depth.data); visual.rem;
                 xcb_visualtype_next(&visual)) {
                if (visual.data->visual_id == id) return visual.data;
            }
        }
    }
    return nullptr;
}

// An 8-bit channel placed in the bits of `mask`.
std::uint32_t channel(std::uint32_t value, std::uint32_t mask)
{
    const int bits = std::popcount(mask);
    const int shift = std::countr_zero(mask);
    // An 8-bit value keeps its top bits for a narrower channel or is shifted up for a wider one.
    // E.g. 0xff into mask 0xf800: bits 5, shift 11, 0xff >> 3 = 0x1f, << 11 = 0xf800.
    const std::uint32_t scaled = bits >= 8 ? value << (bits - 8) : value >> (8 - bits);
    return (scaled << shift) & mask;
}

}  // namespace

std::optional<std::uint32_t> X11WindowBackground::pixel_of(std::uint32_t rgb) const
{
    // A zero mask means the visual was not found or was not TrueColor.
    if (red_mask_ == 0 || green_mask_ == 0 || blue_mask_ == 0) return std::nullopt;
    return channel((rgb >> 16) & 0xff, red_mask_) | channel((rgb >> 8) & 0xff, green_mask_) |
           channel(rgb & 0xff, blue_mask_);
}

void X11WindowBackground::set(std::uint32_t rgb)
{
    xcb_connection_t* connection = x11_connection();
    const auto window = static_cast<xcb_window_t>(window_.internalWinId());
    if (connection == nullptr || window == 0) return;
    if (window != window_id_) {
        window_id_ = window;
        // A new X11 window forgets the old colour and masks, so the colour is sent again.
        set_rgb_.reset();
        red_mask_ = green_mask_ = blue_mask_ = 0;
        xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, window), nullptr);
        // The masks then stay zero, and later calls for this window return early because
        // window_id_ already matches.
        if (attributes == nullptr) return;
        const xcb_visualtype_t* visual = find_visual(connection, attributes->visual);
        std::free(attributes);
        if (visual != nullptr && visual->_class == XCB_VISUAL_CLASS_TRUE_COLOR) {
            red_mask_ = visual->red_mask;
            green_mask_ = visual->green_mask;
            blue_mask_ = visual->blue_mask;
        }
    }
    // The same colour is already set, so nothing is sent.
    if (set_rgb_ == rgb) return;
    const std::optional<std::uint32_t> pixel = pixel_of(rgb);
    if (!pixel) return;
    // Recorded only once a pixel value exists.
    set_rgb_ = rgb;
    xcb_change_window_attributes(connection, window, XCB_CW_BACK_PIXEL, &*pixel);
    xcb_flush(connection);
}

}  // namespace fractals
