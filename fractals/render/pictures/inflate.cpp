#include "inflate.h"

#include <algorithm>
#include <climits>

#include <zlib.h>

namespace fractals {

std::optional<std::vector<std::uint8_t>> inflate_zlib(std::span<const std::uint8_t> stream,
                                                      std::size_t most)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return std::nullopt;
    // zlib counts in uInt; a stream too long for it is no text of ours.
    if (stream.size() > UINT_MAX) {
        inflateEnd(&z);
        return std::nullopt;
    }
    z.next_in = const_cast<Bytef*>(stream.data());
    z.avail_in = static_cast<uInt>(stream.size());

    // The output grows a piece at a time up to `most`, and one byte beyond
    // tells a stream that would give more.
    std::vector<std::uint8_t> out;
    const std::size_t cap = std::min<std::size_t>(most, UINT_MAX - 1) + 1;
    int status = Z_OK;
    while (status == Z_OK) {
        const std::size_t done = out.size();
        if (done == cap) break;
        out.resize(std::min(cap, std::max<std::size_t>(done * 2, 4096)));
        z.next_out = out.data() + done;
        z.avail_out = static_cast<uInt>(out.size() - done);
        status = inflate(&z, Z_NO_FLUSH);
        out.resize(out.size() - z.avail_out);
        // Z_BUF_ERROR with input left means the output was full; with none
        // left, the stream ended early.
        if (status == Z_BUF_ERROR && z.avail_in > 0) status = Z_OK;
    }
    inflateEnd(&z);
    if (status != Z_STREAM_END || out.size() > most) return std::nullopt;
    return out;
}

}  // namespace fractals
