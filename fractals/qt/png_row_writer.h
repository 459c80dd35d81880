#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "png_text.h"

namespace fractals {

// Writes a PNG (8-bit RGB, with text chunks) a band of rows at a time, top
// first, through `out`, so that only a band of the picture need be in memory.
class PngRowWriter {
public:
    // Takes bytes in order; false when they could not be written.
    using Output = std::function<bool(std::span<const std::uint8_t>)>;

    PngRowWriter(int width, int height, const PictureTexts& texts, Output out);
    ~PngRowWriter();
    PngRowWriter(const PngRowWriter&) = delete;
    PngRowWriter& operator=(const PngRowWriter&) = delete;

    // `rows` rows of 0xAARRGGBB pixels, `width` each, the next ones down.
    // False once anything could not be written; after the last row the file
    // is complete.
    bool add_rows(const std::uint32_t* pixels, int rows);
    bool complete() const { return ended_ && ok_; }

private:
    bool deflate_row(bool last);
    bool flush_image_data(bool all);
    bool write_chunk(const char* type, std::span<const std::uint8_t> data);

    int width_, height_;
    int rows_done_ = 0;
    bool ok_ = true;
    bool ended_ = false;
    Output out_;
    struct Stream;
    Stream* stream_;
    std::vector<std::uint8_t> previous_, row_, filtered_, compressed_;
};

}  // namespace fractals
