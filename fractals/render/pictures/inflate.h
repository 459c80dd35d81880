#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace fractals {

// The bytes a zlib stream (as in a PNG's zTXt and compressed iTXt) holds, or
// nothing when it is damaged, ends early, fails its checksum or would give
// more than `most` bytes. Reads only what `stream` holds, whatever it claims.
std::optional<std::vector<std::uint8_t>> inflate_zlib(std::span<const std::uint8_t> stream,
                                                      std::size_t most);

}  // namespace fractals
