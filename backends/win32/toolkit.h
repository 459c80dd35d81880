#pragma once

#include <windows.h>

#include <exception>

#include "backends/win32/artwork.h"
#include "backends/win32/font_cache.h"
#include "ui/geometry.h"

namespace rivaroz::win32 {

// What all windows of the back end share.
struct Toolkit {
    explicit Toolkit(HINSTANCE module);

    int pixels(int twips) const { return ui::twips_to_pixels(twips, dpi); }

    HINSTANCE instance;
    int dpi;  // the display's logical pixels per inch
    FontCache fonts;
    Artwork artwork;
    // The window that the handler now running showed last: it is activated
    // once the handler is done, so that the windows a handler shows on its
    // way are never activated one after another.
    HWND activate_after_handler = nullptr;
    // An exception that left a window procedure; the event loop ends and
    // rethrows it, since it must not unwind through the system's code.
    std::exception_ptr failure;
};

}  // namespace rivaroz::win32
