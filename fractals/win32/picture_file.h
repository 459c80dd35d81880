#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "picture_format.h"
#include "picture_saver.h"
#include "png_text.h"

namespace fractals {

// The file a picture of a fractal window goes to, in `format` (encoded by the
// Windows Imaging Component; COM is initialised by the writing thread): a
// temporary file beside `path` is made at once and put in place of `path`
// only once the picture is written, so a folder that cannot be written is
// known before anything is drawn. A PNG carries `texts` as text chunks. The
// reason in Spanish (UTF-8) when the file cannot be made.
std::variant<std::unique_ptr<PictureTarget>, std::string> open_picture_file(
    const std::wstring& path, PictureFormat format, const PictureTexts& texts);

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

// The user's Pictures folder, made if need be; empty if Windows has none.
std::wstring pictures_folder();

std::wstring from_utf8(const std::string& text);
std::string to_utf8(const std::wstring& text);

}  // namespace fractals
