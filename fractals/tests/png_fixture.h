/*
 * Builds a complete PNG byte by byte: the signature, an IHDR chunk, the given texts as tEXt
 * chunks, one IDAT chunk holding a zlib stream of a single stored block, and IEND. Each chunk is
 * framed by append_chunk with a big-endian length and a CRC, so a reader accepts the result as a
 * valid file.
 */
#pragma once

// Small, whole PNGs to read views from, and ways to damage them.
#include <cstdint>
#include <string>
#include <vector>

#include "png_text.h"

namespace fractals::testing {

inline void append_u32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    // Most significant byte first, as PNG wants; 13 becomes 00 00 00 0D.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

inline void append_chunk(std::vector<std::uint8_t>& out, const char* type,
                         const std::vector<std::uint8_t>& data)
{
    // The CRC covers the type and the data but not the length, so the two are joined before the
    // sum is taken.
    std::vector<std::uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    append_u32(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), body.begin(), body.end());
    append_u32(out, png_crc32(body));
}

// A grey RGB picture of `width` x `height`, its rows deflated as one stored
// block, with `texts` as tEXt chunks before the image data.
inline std::vector<std::uint8_t> grey_png(const PictureTexts& texts, int width = 3, int height = 2)
{
    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> header;
    append_u32(header, static_cast<std::uint32_t>(width));
    append_u32(header, static_cast<std::uint32_t>(height));
    // Bit depth 8, colour type 2 (RGB), then compression, filter and interlace all 0.
    header.insert(header.end(), {8, 2, 0, 0, 0});
    append_chunk(png, "IHDR", header);
    append_png_text_chunks(png, texts);
    std::vector<std::uint8_t> rows;
    for (int y = 0; y < height; ++y) {
        // Each row starts with filter byte 0 (none); a 3 x 2 picture gives 2 × (1 + 9) = 20 bytes.
        rows.push_back(0);
        rows.insert(rows.end(), static_cast<std::size_t>(width) * 3, 0x80);
    }
    std::uint32_t a = 1, b = 0;
    for (const std::uint8_t byte : rows) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    // A stored block's length is 16 bits, so the rows must stay within 65535 bytes.
    const auto size = static_cast<std::uint16_t>(rows.size());
    std::vector<std::uint8_t> zlib;
    zlib.reserve(rows.size() + 11);
    // 78 01 is the zlib header; 01 marks the last stored block, followed by the length and its
    // ones' complement, low byte first. For 20 bytes that is 14 00 EB FF.
    for (const int byte :
         {0x78, 0x01, 0x01, size & 0xff, size >> 8, ~size & 0xff, (~size >> 8) & 0xff})
        zlib.push_back(static_cast<std::uint8_t>(byte));
    for (const std::uint8_t byte : rows) zlib.push_back(byte);
    // The Adler-32 goes last, big-endian, with b in the high half.
    append_u32(zlib, b << 16 | a);
    append_chunk(png, "IDAT", zlib);
    append_chunk(png, "IEND", {});
    return png;
}

}  // namespace fractals::testing
