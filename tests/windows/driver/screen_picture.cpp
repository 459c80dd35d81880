/*
 * Copies a screen rectangle into memory as 32-bit pixels, compares and counts such pictures, and
 * writes them out as BMP files. capture_screen draws the screen into a top-down DIB section and
 * keeps its bits with the top byte cleared. As a result, pixels_differing, black_pixels and
 * lit_pixels compare colour alone.
 */
#include "screen_picture.h"

#include <algorithm>
#include <cstdio>

namespace rivaroz::wine_test {
namespace {

BITMAPINFOHEADER top_down_layout(int width, int height)
{
    BITMAPINFOHEADER layout{};
    layout.biSize = sizeof layout;
    layout.biWidth = width;
    // A negative height makes the rows run top to bottom, so pixel i sits at row i / width, column
    // i % width, both in memory and in a saved file.
    layout.biHeight = -height;
    layout.biPlanes = 1;
    layout.biBitCount = 32;
    layout.biCompression = BI_RGB;
    return layout;
}

}  // namespace

ScreenPicture capture_screen(const RECT& area)
{
    ScreenPicture picture;
    picture.width = std::max(0L, area.right - area.left);
    picture.height = std::max(0L, area.bottom - area.top);
    // An empty or inverted rectangle gives a 0 x 0 picture with no pixels, before any GDI call.
    if (picture.width == 0 || picture.height == 0) return picture;
    BITMAPINFO layout{};
    layout.bmiHeader = top_down_layout(picture.width, picture.height);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &layout, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (memory != nullptr && bitmap != nullptr) {
        HGDIOBJ former = SelectObject(memory, bitmap);
        if (BitBlt(memory, 0, 0, picture.width, picture.height, screen, area.left, area.top,
                   SRCCOPY)) {
            // GDI may batch the blit, so flushing makes sure the bits are written before they are
            // copied out.
            GdiFlush();
            const auto* first = static_cast<const std::uint32_t*>(bits);
            picture.pixels.assign(first, first + picture.width * picture.height);
            for (std::uint32_t& pixel : picture.pixels) pixel &= 0xFFFFFF;
        }
        SelectObject(memory, former);
    }
    if (bitmap != nullptr) DeleteObject(bitmap);
    if (memory != nullptr) DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return picture;
}

long long pixels_differing(const ScreenPicture& a, const ScreenPicture& b)
{
    // Pictures of different sizes count every pixel of the larger one as different.
    if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size())
        return static_cast<long long>(std::max(a.pixels.size(), b.pixels.size()));
    long long count = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) count += a.pixels[i] != b.pixels[i];
    return count;
}

long long black_pixels(const ScreenPicture& picture)
{
    return std::count(picture.pixels.begin(), picture.pixels.end(), 0u);
}

long long lit_pixels(const ScreenPicture& picture)
{
    // After masking, a pixel reads 0x00RRGGBB, so this counts pixels whose red byte is above 0x80.
    return std::count_if(picture.pixels.begin(), picture.pixels.end(),
                         [](std::uint32_t pixel) { return (pixel >> 16) > 0x80; });
}

bool save_bmp(const ScreenPicture& picture, const std::wstring& path)
{
    const BITMAPINFOHEADER layout = top_down_layout(picture.width, picture.height);
    const auto bytes = static_cast<DWORD>(picture.pixels.size() * sizeof(std::uint32_t));
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;  // "BM"
    file.bfOffBits = sizeof file + sizeof layout;
    file.bfSize = file.bfOffBits + bytes;
    FILE* out = _wfopen(path.c_str(), L"wb");
    if (out == nullptr) return false;
    const bool written = std::fwrite(&file, sizeof file, 1, out) == 1 &&
                         std::fwrite(&layout, sizeof layout, 1, out) == 1 &&
                         std::fwrite(picture.pixels.data(), 1, bytes, out) == bytes;
    return std::fclose(out) == 0 && written;
}

}  // namespace rivaroz::wine_test
