/*
 * Builds the shared Toolkit. dpi is declared before fonts, so it is read from the screen before
 * the font cache receives it.
 */
#include "backends/win32/toolkit.h"

namespace rivaroz::win32 {
namespace {

int display_dpi()
{
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

}  // namespace

Toolkit::Toolkit(HINSTANCE module)
    : instance(module), dpi(display_dpi()), fonts(module, dpi), artwork(module)
{}

}  // namespace rivaroz::win32
