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
    // a window that grew until a frame of its new size is ready, is
    // smoothed as it is stretched.
    const int width = client.right, height = client.bottom;
    const bool scaled = frame.width != width || frame.height != height;
    if (scaled) stretch_frame(frame, width, height, stretched_);
    BITMAPINFO layout{};
    layout.bmiHeader.biSize = sizeof layout.bmiHeader;
    layout.bmiHeader.biWidth = scaled ? width : frame.width;
    layout.bmiHeader.biHeight = -(scaled ? height : frame.height);  // top row first
    layout.bmiHeader.biPlanes = 1;
    layout.bmiHeader.biBitCount = 32;
    layout.bmiHeader.biCompression = BI_RGB;
    SetStretchBltMode(target, COLORONCOLOR);
    StretchDIBits(target, 0, 0, width, height, 0, 0, width, height,
                  scaled ? stretched_.data() : frame.pixels.data(), &layout, DIB_RGB_COLORS,
                  SRCCOPY);
}

}  // namespace fractals
