/*
 * Copies a 0xAARRGGBB picture to the Windows clipboard as a CF_DIB. The function fills movable
 * global memory with a BITMAPINFOHEADER and 32-bit rows in bottom-up order. It then opens the
 * clipboard, retrying for a short while, empties it and hands the memory over. Until the clipboard
 * accepts the memory, every failure path frees it here. Each failure returns a Spanish message,
 * with the system error code where Windows gives one.
 */
#include "clipboard.h"

#include <cstring>

namespace fractals {

namespace {

// Another program may hold the clipboard for a moment.
constexpr int kOpenAttempts = 10;
// With 10 attempts and a 20 ms sleep after each failure, the function waits about 200 ms at most.
constexpr DWORD kOpenPauseMs = 20;

// GetLastError is read here, so this must be called straight after the failing call, before
// another call can change it.
std::string system_error(const char* what)
{
    return std::string(what) + " (error del sistema " + std::to_string(GetLastError()) + ").";
}

}  // namespace

std::optional<std::string> put_picture_on_clipboard(HWND owner,
                                                    const std::vector<std::uint32_t>& pixels,
                                                    int width, int height)
{
    // Rows at 32 bits need no padding, so each row is width times 4 bytes: a width of 8 gives 32
    // bytes a row, and a height of 6 gives 192 bytes after the header.
    const std::size_t row_bytes = static_cast<std::size_t>(width) * 4;
    const std::size_t bytes =
        sizeof(BITMAPINFOHEADER) + row_bytes * static_cast<std::size_t>(height);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (memory == nullptr) return "no hay memoria suficiente para copiar la imagen.";
    auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(memory));
    if (header == nullptr) {
        GlobalFree(memory);
        return "no hay memoria suficiente para copiar la imagen.";
    }
    *header = BITMAPINFOHEADER{};
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = width;
    header->biHeight = height;  // bottom-up, which every program that pastes reads
    header->biPlanes = 1;
    header->biBitCount = 32;
    header->biCompression = BI_RGB;
    // The pixel rows start right after the header, with no colour table, as BI_RGB at 32 bits
    // allows.
    auto* rows = reinterpret_cast<unsigned char*>(header + 1);
    // Top row y goes to slot height-1-y: with height 6, row 0 lands in slot 5 and row 5 in slot 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(rows + row_bytes * static_cast<std::size_t>(height - 1 - y),
                    pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                    row_bytes);
    // The memory is unlocked before it is handed over, and again on every path that frees it.
    GlobalUnlock(memory);

    bool opened = false;
    for (int attempt = 0; attempt < kOpenAttempts && !opened; ++attempt) {
        opened = OpenClipboard(owner) != FALSE;
        if (!opened) Sleep(kOpenPauseMs);
    }
    if (!opened) {
        GlobalFree(memory);
        return system_error("otro programa está usando el portapapeles");
    }
    // Emptying the open clipboard makes `owner` its owner and drops what other programs had put
    // there.
    EmptyClipboard();
    // The clipboard owns the memory once it takes it.
    const bool taken = SetClipboardData(CF_DIB, memory) != nullptr;
    std::optional<std::string> failure;
    if (!taken) {
        failure = system_error("el portapapeles no aceptó la imagen");
        GlobalFree(memory);
    }
    CloseClipboard();
    return failure;
}

}  // namespace fractals
