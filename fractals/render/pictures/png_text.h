#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace fractals {

using PictureTexts = std::vector<std::pair<std::string, std::string>>;

// CRC-32 as PNG chunks carry it (polynomial 0xedb88320).
std::uint32_t png_crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);

// Appends a tEXt chunk for each key and value (as with_png_texts stores them).
void append_png_text_chunks(std::vector<std::uint8_t>& out, const PictureTexts& texts);

// The PNG `png` with a tEXt chunk for each key and value (UTF-8, stored as
// Latin-1, other characters as '?') placed before its first image data.
// Nothing when `png` is not a whole PNG.
std::optional<std::vector<std::uint8_t>> with_png_texts(std::span<const std::uint8_t> png,
                                                        const PictureTexts& texts);

}  // namespace fractals
