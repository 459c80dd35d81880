#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "png_text.h"

namespace fractals {

// What is wrong with bytes read as a PNG, worst first found.
enum class PngDamage {
    kNone,
    kNotPng,     // no PNG signature
    kTruncated,  // ends before its last chunk does
    kCorrupted,  // a chunk that lies about itself
};

struct PngTextsRead {
    PngDamage damage = PngDamage::kNone;
    std::string detail;  // Spanish, UTF-8: what was found wrong
    PictureTexts texts;  // key and value in UTF-8, first of each key only
};

// The text chunks of a whole PNG held in memory: tEXt and zTXt (Latin-1, the
// latter deflated) and iTXt (UTF-8, deflated or not); a text that does not
// inflate is passed over. Every chunk's length
// is checked against what is left and its CRC against its bytes, the header
// against what PNG allows, and the file must end with IEND after image data.
PngTextsRead read_png_texts(std::span<const std::uint8_t> bytes);

}  // namespace fractals
