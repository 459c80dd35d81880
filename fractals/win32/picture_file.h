#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "png_text.h"

namespace fractals {

// A picture of a fractal window as a PNG file (encoded by the Windows Imaging
// Component), with text chunks that say what it shows. Writes a temporary
// file beside `path` and renames it only once complete, so a failure leaves
// nothing behind. Returns the reason in Spanish (UTF-8) when it could not be
// written. COM must be initialised on the calling thread.
std::optional<std::string> write_picture_png(const std::vector<std::uint32_t>& pixels, int width,
                                             int height, const PictureTexts& texts,
                                             const std::wstring& path);

// Why a file could not be written, from GetLastError's code, in Spanish (UTF-8).
std::string write_failure_reason(unsigned long error);

std::wstring from_utf8(const std::string& text);

}  // namespace fractals
