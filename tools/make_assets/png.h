#pragma once

// A PNG encoder for the desktop icons: 8-bit RGBA, compressed by a small
// deflate of our own so that the bytes depend on nothing but the pixels.

#include <cstdint>
#include <vector>

namespace rivaroz::assets {

// `rgba` holds width * height * 4 bytes, top row first, straight alpha.
std::vector<std::uint8_t> encode_png_rgba(int width, int height,
                                          const std::vector<std::uint8_t>& rgba);

// A zlib stream (RFC 1950) of `data`: one deflate block with the fixed codes
// and greedy LZ77 matching.
std::vector<std::uint8_t> zlib_compress(const std::vector<std::uint8_t>& data);

}  // namespace rivaroz::assets
