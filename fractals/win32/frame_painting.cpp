#include "frame_painting.h"

#include "frame_stretch.h"

namespace fractals {

void FramePainter::paint(HDC target, const RECT& client, const Frame& frame)
{
    if (frame.pixels.empty()) {
        FillRect(target, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        return;
    }
    BITMAPINFO layout{};
    layout.bmiHeader.biSize = sizeof layout.bmiHeader;
    layout.bmiHeader.biPlanes = 1;
    layout.bmiHeader.biBitCount = 32;
    layout.bmiHeader.biCompression = BI_RGB;
    SetStretchBltMode(target, COLORONCOLOR);
    const int width = client.right, height = client.bottom;
    if (frame.width == width && frame.height == height) {
        layout.bmiHeader.biWidth = frame.width;
        layout.bmiHeader.biHeight = -frame.height;  // top row first
        StretchDIBits(target, 0, 0, width, height, 0, 0, width, height, frame.pixels.data(),
                      &layout, DIB_RGB_COLORS, SRCCOPY);
        return;
    }
    // A frame drawn smaller than the window, or the last one stretched over
    // a window that grew until a frame of its new size is ready, is smoothed
    // as it is stretched: only the part being painted.
    RECT painted{};
    if (GetClipBox(target, &painted) == ERROR) painted = client;
    const PixelRect part = stretch_frame(
        frame, width, height,
        {painted.left, painted.top, painted.right - painted.left, painted.bottom - painted.top},
        stretched_);
    layout.bmiHeader.biWidth = part.width;
    layout.bmiHeader.biHeight = -part.height;
    StretchDIBits(target, part.x, part.y, part.width, part.height, 0, 0, part.width, part.height,
                  stretched_.data(), &layout, DIB_RGB_COLORS, SRCCOPY);
}

}  // namespace fractals
