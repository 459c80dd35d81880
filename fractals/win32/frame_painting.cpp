#include "frame_painting.h"

#include "frame_stretch.h"

namespace fractals {

void FramePainter::paint(HDC target, const RECT& client, const Frame& frame)
{
    if (frame.pixels.empty()) {
        FillRect(target, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        return;
    }
    // A frame drawn smaller than the window, or the last one stretched over
    // a window that grew until a frame of its new size is ready, is smoothed
    // as it is stretched: only the part being painted.
    RECT painted{};
    if (GetClipBox(target, &painted) == ERROR) painted = client;
    const WindowPixels shown = window_pixels(
        frame, client.right, client.bottom,
        {painted.left, painted.top, painted.right - painted.left, painted.bottom - painted.top},
        stretched_);
    const PixelRect& rect = shown.rect;
    BITMAPINFO layout{};
    layout.bmiHeader.biSize = sizeof layout.bmiHeader;
    layout.bmiHeader.biWidth = rect.width;
    layout.bmiHeader.biHeight = -rect.height;  // top row first
    layout.bmiHeader.biPlanes = 1;
    layout.bmiHeader.biBitCount = 32;
    layout.bmiHeader.biCompression = BI_RGB;
    SetStretchBltMode(target, COLORONCOLOR);
    StretchDIBits(target, rect.x, rect.y, rect.width, rect.height, 0, 0, rect.width, rect.height,
                  shown.pixels, &layout, DIB_RGB_COLORS, SRCCOPY);
}

}  // namespace fractals
