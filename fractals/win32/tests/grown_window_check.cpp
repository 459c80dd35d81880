// A fractal window grown by SetWindowPos has, by the time the call returns,
// painted its last picture stretched over all of its new size: the part it
// gained never waits, blank, for a later WM_PAINT. What the window painted is
// read back from its own device context, on its own thread, with no message
// handled in between, so the outcome does not hang on timing. Exits 0 when it
// holds, 1 when not (saying why), 2 when the window never shows a picture.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fractal_window.h"
#include "window_class.h"

namespace {

constexpr int kGrowBy = 160;
// Largest channel difference (of 255) between the gained part's mean colour
// and the picture's edge: the stretched picture stays close, a blank does not.
constexpr int kMostColourDistance = 40;
constexpr auto kFirstPictureTimeout = std::chrono::seconds(60);

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, top row first

    std::uint32_t at(int x, int y) const
    {
        return pixels[static_cast<std::size_t>(y) * width + x] & 0xffffff;
    }
};

// What the window has painted in its client area.
Picture painted(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    Picture picture{client.right, client.bottom, {}};
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
    HDC source = GetDC(window);
    HDC copy = CreateCompatibleDC(source);
    BITMAPINFO layout{};
    layout.bmiHeader.biSize = sizeof layout.bmiHeader;
    layout.bmiHeader.biWidth = picture.width;
    layout.bmiHeader.biHeight = -picture.height;
    layout.bmiHeader.biPlanes = 1;
    layout.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(source, &layout, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap != nullptr) {
        HGDIOBJ previous = SelectObject(copy, bitmap);
        BitBlt(copy, 0, 0, picture.width, picture.height, source, 0, 0, SRCCOPY);
        GdiFlush();
        std::copy_n(static_cast<const std::uint32_t*>(bits), picture.pixels.size(),
                    picture.pixels.begin());
        SelectObject(copy, previous);
        DeleteObject(bitmap);
    }
    DeleteDC(copy);
    ReleaseDC(window, source);
    return picture;
}

struct Colour {
    long long red = 0, green = 0, blue = 0;
};

// The mean colour of the pixels for which `counted(x, y)` holds, and how many
// of them are pure black or pure white.
template <typename Counted>
Colour mean_colour(const Picture& picture, Counted counted, long long& blank, long long& count)
{
    Colour sum;
    blank = count = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (!counted(x, y)) continue;
            const std::uint32_t pixel = picture.at(x, y);
            sum.red += (pixel >> 16) & 0xff;
            sum.green += (pixel >> 8) & 0xff;
            sum.blue += pixel & 0xff;
            blank += pixel == 0 || pixel == 0xffffff;
            ++count;
        }
    }
    if (count == 0) return {};
    return {sum.red / count, sum.green / count, sum.blue / count};
}

long long distance(const Colour& a, const Colour& b)
{
    return std::max(
        {std::llabs(a.red - b.red), std::llabs(a.green - b.green), std::llabs(a.blue - b.blue)});
}

// Handles the messages waiting, then sleeps a little: a bounded poll.
void pump()
{
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
}

bool shows_a_picture(HWND window)
{
    const Picture picture = painted(window);
    long long blank = 0, count = 0;
    mean_colour(
        picture, [](int, int) { return true; }, blank, count);
    return count > 0 && blank < count / 2;
}

}  // namespace

int wmain()
{
    fractals::FractalWindow fractal(GetModuleHandleW(nullptr), 0, SW_SHOWNORMAL);
    HWND window = FindWindowW(fractals::kFractalWindowClass, nullptr);
    const auto deadline = std::chrono::steady_clock::now() + kFirstPictureTimeout;
    while (window != nullptr && !shows_a_picture(window)) {
        if (std::chrono::steady_clock::now() > deadline) break;
        pump();
    }
    if (window == nullptr || !shows_a_picture(window)) {
        std::printf("FAIL the fractal window shows no picture\n");
        return 2;
    }
    const Picture before = painted(window);
    long long blank = 0, count = 0;
    const Colour edge = mean_colour(
        before, [&](int x, int y) { return x == before.width - 1 || y == before.height - 1; },
        blank, count);

    RECT outer{};
    GetWindowRect(window, &outer);
    SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left + kGrowBy,
                 outer.bottom - outer.top + kGrowBy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const Picture grown = painted(window);
    const Colour gained = mean_colour(
        grown, [&](int x, int y) { return x >= before.width || y >= before.height; }, blank, count);
    std::printf(
        "grown from %dx%d to %dx%d; the part gained: %lld %% black or white, mean "
        "%lld %lld %lld; the picture's edge %lld %lld %lld\n",
        before.width, before.height, grown.width, grown.height,
        count > 0 ? 100 * blank / count : 100, gained.red, gained.green, gained.blue, edge.red,
        edge.green, edge.blue);
    if (grown.width <= before.width || grown.height <= before.height) {
        std::printf("FAIL the window did not grow\n");
        return 1;
    }
    if (2 * blank >= count || distance(gained, edge) > kMostColourDistance) {
        std::printf("FAIL the part a grown window gained is blank until a later paint\n");
        return 1;
    }
    std::printf("ok   the part a grown window gained shows its picture stretched at once\n");
    return 0;
}
