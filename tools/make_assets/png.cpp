/*
 * Builds PNG files from RGBA pixels with its own deflate encoder. encode_png_rgba writes the
 * signature and an IHDR chunk, filter_rows picks a filter for each row, and zlib_compress packs
 * the filtered bytes into one fixed-Huffman deflate block found by hash-chain LZ77 matching,
 * wrapped in a zlib header and Adler-32. put_chunk frames each chunk with its length and CRC-32.
 * BitWriter holds the partly filled byte that the code and extra-bit writers share, so its calls
 * must follow stream order and end with finish.
 */
#include "png.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

namespace rivaroz::assets {

namespace {

using Bytes = std::vector<std::uint8_t>;

class BitWriter {
public:
    explicit BitWriter(Bytes& out) : out_(out) {}

    // Writes `count` bits of `value`, least significant first.
    void bits(std::uint32_t value, int count)
    {
        for (int i = 0; i < count; ++i) {
            acc_ |= ((value >> i) & 1u) << fill_;
            if (++fill_ == 8) flush_byte();
        }
    }
    // Huffman codes go out most significant bit first.
    void code(std::uint32_t code, int length)
    {
        // Sends the bits from the top down, one at a time: code 0x71 of length 8 leaves as
        // 0,1,1,1,0,0,0,1.
        for (int i = length - 1; i >= 0; --i) bits((code >> i) & 1u, 1);
    }
    void finish()
    {
        // Pads the last partial byte with zero bits; it must run before anything else is appended
        // to the same vector, or those bytes would land ahead of the pending bits.
        if (fill_ > 0) flush_byte();
    }

private:
    void flush_byte()
    {
        out_.push_back(static_cast<std::uint8_t>(acc_));
        acc_ = 0;
        fill_ = 0;
    }
    Bytes& out_;
    // Bits not yet written, filled from bit 0 upward; fill_ counts them and is below 8 between
    // calls.
    std::uint32_t acc_ = 0;
    int fill_ = 0;
};

// Deflate's fixed literal/length code: symbols 0 to 143 take 8 bits from 0x30, 144 to 255 take 9
// bits from 0x190, 256 to 279 take 7 bits from 0, and the rest 8 bits from 0xC0. Byte 65 goes out
// as 0x71.
void put_literal_or_length(BitWriter& w, int symbol)
{
    if (symbol < 144)
        w.code(0x30u + static_cast<std::uint32_t>(symbol), 8);
    else if (symbol < 256)
        w.code(0x190u + static_cast<std::uint32_t>(symbol - 144), 9);
    else if (symbol < 280)
        w.code(static_cast<std::uint32_t>(symbol - 256), 7);
    else
        w.code(0xC0u + static_cast<std::uint32_t>(symbol - 280), 8);
}

constexpr std::array<int, 29> kLengthBase{3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                          15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                          67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> kLengthExtra{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<int, 30> kDistanceBase{
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> kDistanceExtra{0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                             6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Scans each table down to the last base not above the value, then sends the symbol and the
// remainder as extra bits. Length 12 stops at base 11 (index 8), giving symbol 265 with one extra
// bit of 1; distance 5 gives code 4 with one extra bit of 0.
void put_match(BitWriter& w, int length, int distance)
{
    int l = 28;
    while (kLengthBase[static_cast<std::size_t>(l)] > length) --l;
    put_literal_or_length(w, 257 + l);
    w.bits(static_cast<std::uint32_t>(length - kLengthBase[static_cast<std::size_t>(l)]),
           kLengthExtra[static_cast<std::size_t>(l)]);
    int d = 29;
    while (kDistanceBase[static_cast<std::size_t>(d)] > distance) --d;
    // Fixed-code distances are plain 5-bit codes, sent top bit first like the other codes.
    w.code(static_cast<std::uint32_t>(d), 5);
    w.bits(static_cast<std::uint32_t>(distance - kDistanceBase[static_cast<std::size_t>(d)]),
           kDistanceExtra[static_cast<std::size_t>(d)]);
}

// Two running sums modulo 65521 packed as b << 16 | a; empty data gives 1.
std::uint32_t adler32(const Bytes& data)
{
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : data) {
        a = (a + byte) % 65521u;
        b = (b + a) % 65521u;
    }
    return b << 16 | a;
}

// Checksums from index `from` to the end, so a chunk's CRC can skip its length field. The table is
// built on the first call and reused.
std::uint32_t crc32(const Bytes& data, std::size_t from)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = from; i < data.size(); ++i) c = table[(c ^ data[i]) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void put32_be(Bytes& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The CRC covers the type and payload but not the length, and the length counts only the payload,
// so IEND's is 0.
void put_chunk(Bytes& out, std::string_view type, const Bytes& payload)
{
    put32_be(out, static_cast<std::uint32_t>(payload.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), payload.begin(), payload.end());
    put32_be(out, crc32(out, start));
}

// Returns whichever of left, above and upper-left is closest to left + above - upper-left,
// preferring left, then above, on ties. For a=10, b=20, c=15 the estimate is 15 and c wins at
// distance 0.
int paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// Each row gets the filter whose output has the smallest sum of magnitudes,
// the usual heuristic for pictures with gradients.
Bytes filter_rows(int width, int height, const Bytes& rgba)
{
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    Bytes out;
    Bytes candidate(stride);
    Bytes best(stride);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = rgba.data() + static_cast<std::size_t>(y) * stride;
        // The first row has nothing above, so Up, Average and Paeth see zeros there.
        const std::uint8_t* up = y > 0 ? row - stride : nullptr;
        long best_cost = -1;
        std::uint8_t best_type = 0;
        for (std::uint8_t type = 0; type < 5; ++type) {
            long cost = 0;
            for (std::size_t i = 0; i < stride; ++i) {
                // a, b and c are the same channel of the left, above and upper-left pixels, four
                // bytes apart in RGBA.
                const int a = i >= 4 ? row[i - 4] : 0;
                const int b = up ? up[i] : 0;
                const int c = (up && i >= 4) ? up[i - 4] : 0;
                int predicted = 0;
                switch (type) {
                case 1: predicted = a; break;
                case 2: predicted = b; break;
                case 3: predicted = (a + b) / 2; break;
                case 4: predicted = paeth(a, b, c); break;
                default: break;
                }
                // The difference wraps modulo 256; the cost reads it as signed, so 255 counts as
                // 1.
                const auto value = static_cast<std::uint8_t>(row[i] - predicted);
                candidate[i] = value;
                cost += value < 128 ? value : 256 - value;
            }
            // Strict < keeps the lowest filter number on a tie. Each row becomes its filter byte
            // plus stride bytes, so the result has height * (stride + 1) bytes.
            if (best_cost < 0 || cost < best_cost) {
                best_cost = cost;
                best_type = type;
                best = candidate;
            }
        }
        out.push_back(best_type);
        out.insert(out.end(), best.begin(), best.end());
    }
    return out;
}

}  // namespace

Bytes zlib_compress(const Bytes& data)
{
    constexpr int kWindow = 32768, kMinMatch = 3, kMaxMatch = 258, kChain = 64;
    constexpr std::size_t kHashSize = 1u << 15;
    Bytes out{0x78, 0x01};
    BitWriter w(out);
    w.bits(1, 1);  // the last block
    w.bits(1, 2);  // fixed Huffman codes
    // head holds the latest position for each 15-bit hash of three bytes, and previous links each
    // position to the one before it with that hash, so a chain runs newest to oldest.
    std::vector<int> head(kHashSize, -1);
    std::vector<int> previous(data.size(), -1);
    const auto hash_at = [&](std::size_t i) {
        return ((static_cast<std::size_t>(data[i]) << 10) ^
                (static_cast<std::size_t>(data[i + 1]) << 5) ^ data[i + 2]) &
               (kHashSize - 1);
    };
    const auto remember = [&](std::size_t i) {
        // The last two positions have no three bytes to hash and are never added.
        if (i + kMinMatch > data.size()) return;
        const std::size_t h = hash_at(i);
        previous[i] = head[h];
        head[h] = static_cast<int>(i);
    };
    std::size_t i = 0;
    while (i < data.size()) {
        int best_length = 0, best_distance = 0;
        if (i + kMinMatch <= data.size()) {
            const int limit = static_cast<int>(std::min<std::size_t>(kMaxMatch, data.size() - i));
            int candidate = head[hash_at(i)];
            // Tries at most kChain candidates; a hash collision only yields a short length, since
            // the bytes themselves are compared.
            for (int tries = 0; candidate >= 0 && tries < kChain;
                 ++tries, candidate = previous[static_cast<std::size_t>(candidate)]) {
                const int distance = static_cast<int>(i) - candidate;
                // Chains run newest to oldest, so once one candidate is too far back, all later
                // ones are too.
                if (distance > kWindow) break;
                int length = 0;
                // A match may run past i into the bytes it is copying, which deflate allows; limit
                // keeps both reads inside data.
                while (length < limit && data[static_cast<std::size_t>(candidate + length)] ==
                                             data[i + static_cast<std::size_t>(length)])
                    ++length;
                if (length > best_length) {
                    best_length = length;
                    best_distance = distance;
                    if (length == limit) break;
                }
            }
        }
        // Greedy: the longest match is taken at once with no look-ahead, and every byte it covers
        // is hashed so later matches can point into it.
        if (best_length >= kMinMatch) {
            put_match(w, best_length, best_distance);
            for (int k = 0; k < best_length; ++k) remember(i + static_cast<std::size_t>(k));
            i += static_cast<std::size_t>(best_length);
        } else {
            put_literal_or_length(w, data[i]);
            remember(i);
            ++i;
        }
    }
    // Symbol 256 ends the block, and finish flushes the last bits before the big-endian Adler-32
    // of the input is appended.
    put_literal_or_length(w, 256);
    w.finish();
    put32_be(out, adler32(data));
    return out;
}

Bytes encode_png_rgba(int width, int height, const Bytes& rgba)
{
    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    put32_be(header, static_cast<std::uint32_t>(width));
    put32_be(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(),
                  {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters, no interlace
    put_chunk(out, "IHDR", header);
    put_chunk(out, "IDAT", zlib_compress(filter_rows(width, height, rgba)));
    put_chunk(out, "IEND", {});
    return out;
}

}  // namespace rivaroz::assets
