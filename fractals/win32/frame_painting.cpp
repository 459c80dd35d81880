#include "frame_painting.h"

namespace fractals {

void paint_frame(HDC target, const RECT& client, const Frame& frame)
{
    if (frame.pixels.empty()) {
        FillRect(target, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        return;
    }
    BITMAPINFO layout{};
    layout.bmiHeader.biSize = sizeof layout.bmiHeader;
    layout.bmiHeader.biWidth = frame.width;
    layout.bmiHeader.biHeight = -frame.height;  // top row first
    layout.bmiHeader.biPlanes = 1;
    layout.bmiHeader.biBitCount = 32;
    layout.bmiHeader.biCompression = BI_RGB;
    // A frame drawn smaller than the window, or the last one stretched over
    // a window that grew until a frame of its new size is ready, is
    // smoothed as it is stretched.
    const bool scaled = frame.width != client.right || frame.height != client.bottom;
    SetStretchBltMode(target, scaled ? HALFTONE : COLORONCOLOR);
    SetBrushOrgEx(target, 0, 0, nullptr);
    StretchDIBits(target, 0, 0, client.right, client.bottom, 0, 0, frame.width, frame.height,
                  frame.pixels.data(), &layout, DIB_RGB_COLORS, SRCCOPY);
}

}  // namespace fractals
