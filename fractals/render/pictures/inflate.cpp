#include "inflate.h"

#include <array>

namespace fractals {

namespace {

constexpr int kLongestCode = 15;

struct Huffman {
    std::array<std::uint16_t, kLongestCode + 1> count{};  // codes of each length
    std::array<std::uint16_t, 288> symbol{};              // in canonical order
};

class Inflater {
public:
    Inflater(std::span<const std::uint8_t> in, std::size_t most) : in_(in), most_(most) {}

    bool run()
    {
        bool last = false;
        while (!last && ok_) {
            last = bits(1) == 1;
            switch (bits(2)) {
            case 0: stored(); break;
            case 1: fixed(); break;
            case 2: dynamic(); break;
            default: ok_ = false;
            }
        }
        return ok_;
    }
    std::vector<std::uint8_t>& out() { return out_; }
    std::size_t position() const { return at_; }

private:
    std::uint32_t bits(int need)
    {
        while (bit_count_ < need) {
            if (at_ >= in_.size()) {
                ok_ = false;
                return 0;
            }
            bit_buffer_ |= static_cast<std::uint32_t>(in_[at_++]) << bit_count_;
            bit_count_ += 8;
        }
        const std::uint32_t value = bit_buffer_ & ((1u << need) - 1u);
        bit_buffer_ >>= need;
        bit_count_ -= need;
        return value;
    }

    void put(std::uint8_t byte)
    {
        if (out_.size() >= most_) {
            ok_ = false;
            return;
        }
        out_.push_back(byte);
    }

    void stored()
    {
        bit_buffer_ = 0;
        bit_count_ = 0;
        if (in_.size() - at_ < 4) {
            ok_ = false;
            return;
        }
        const unsigned length = in_[at_] | in_[at_ + 1] << 8;
        const unsigned check = in_[at_ + 2] | in_[at_ + 3] << 8;
        at_ += 4;
        if ((length ^ 0xffffu) != check || in_.size() - at_ < length) {
            ok_ = false;
            return;
        }
        for (unsigned i = 0; i < length && ok_; ++i) put(in_[at_ + i]);
        at_ += length;
    }

    // False for lengths that give more codes than there are.
    static bool build(Huffman& code, const std::uint8_t* lengths, int n)
    {
        code.count.fill(0);
        for (int i = 0; i < n; ++i) ++code.count[lengths[i]];
        int left = 1;
        for (int length = 1; length <= kLongestCode; ++length) {
            left = left * 2 - code.count[static_cast<std::size_t>(length)];
            if (left < 0) return false;
        }
        std::array<std::uint16_t, kLongestCode + 1> offsets{};
        for (int length = 1; length < kLongestCode; ++length)
            offsets[static_cast<std::size_t>(length + 1)] =
                static_cast<std::uint16_t>(offsets[static_cast<std::size_t>(length)] +
                                           code.count[static_cast<std::size_t>(length)]);
        for (int i = 0; i < n; ++i)
            if (lengths[i] != 0) code.symbol[offsets[lengths[i]]++] = static_cast<std::uint16_t>(i);
        return true;
    }

    int decode(const Huffman& code)
    {
        int value = 0, first = 0, index = 0;
        for (int length = 1; length <= kLongestCode && ok_; ++length) {
            value |= static_cast<int>(bits(1));
            const int count = code.count[static_cast<std::size_t>(length)];
            if (value - count < first)
                return code.symbol[static_cast<std::size_t>(index + value - first)];
            index += count;
            first = (first + count) << 1;
            value <<= 1;
        }
        ok_ = false;
        return 0;
    }

    void codes(const Huffman& lengths, const Huffman& distances)
    {
        static constexpr std::array<std::uint16_t, 29> kBase{
            3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
            31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
        static constexpr std::array<std::uint8_t, 29> kExtra{
            0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        static constexpr std::array<std::uint16_t, 30> kDistanceBase{
            1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
            193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
        static constexpr std::array<std::uint8_t, 30> kDistanceExtra{
            0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
            6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
        while (ok_) {
            int symbol = decode(lengths);
            if (!ok_ || symbol == 256) return;
            if (symbol < 256) {
                put(static_cast<std::uint8_t>(symbol));
                continue;
            }
            symbol -= 257;
            if (symbol >= 29) {
                ok_ = false;
                return;
            }
            const std::size_t length = kBase[static_cast<std::size_t>(symbol)] +
                                       bits(kExtra[static_cast<std::size_t>(symbol)]);
            const int where = decode(distances);
            if (!ok_ || where >= 30) {
                ok_ = false;
                return;
            }
            const std::size_t distance = kDistanceBase[static_cast<std::size_t>(where)] +
                                         bits(kDistanceExtra[static_cast<std::size_t>(where)]);
            if (!ok_ || distance > out_.size()) {
                ok_ = false;
                return;
            }
            for (std::size_t i = 0; i < length && ok_; ++i) put(out_[out_.size() - distance]);
        }
    }

    void fixed()
    {
        std::array<std::uint8_t, 288> lengths{};
        for (std::size_t i = 0; i < 288; ++i)
            lengths[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
        Huffman length_code, distance_code;
        build(length_code, lengths.data(), 288);
        lengths.fill(5);
        build(distance_code, lengths.data(), 30);
        codes(length_code, distance_code);
    }

    void dynamic()
    {
        static constexpr std::array<std::uint8_t, 19> kOrder{16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                             11, 4,  12, 3, 13, 2, 14, 1, 15};
        const int lengths_count = static_cast<int>(bits(5)) + 257;
        const int distances_count = static_cast<int>(bits(5)) + 1;
        const int code_count = static_cast<int>(bits(4)) + 4;
        if (!ok_ || lengths_count > 286 || distances_count > 30) {
            ok_ = false;
            return;
        }
        std::array<std::uint8_t, 320> lengths{};
        for (int i = 0; i < code_count; ++i)
            lengths[kOrder[static_cast<std::size_t>(i)]] = static_cast<std::uint8_t>(bits(3));
        Huffman code;
        if (!ok_ || !build(code, lengths.data(), 19)) {
            ok_ = false;
            return;
        }
        const int total = lengths_count + distances_count;
        for (int i = 0; i < total && ok_;) {
            const int symbol = decode(code);
            if (!ok_) return;
            if (symbol < 16) {
                lengths[static_cast<std::size_t>(i++)] = static_cast<std::uint8_t>(symbol);
                continue;
            }
            std::uint8_t repeated = 0;
            int times = 0;
            if (symbol == 16) {
                if (i == 0) {
                    ok_ = false;
                    return;
                }
                repeated = lengths[static_cast<std::size_t>(i - 1)];
                times = 3 + static_cast<int>(bits(2));
            } else {
                times =
                    symbol == 17 ? 3 + static_cast<int>(bits(3)) : 11 + static_cast<int>(bits(7));
            }
            if (i + times > total) {
                ok_ = false;
                return;
            }
            while (times-- > 0) lengths[static_cast<std::size_t>(i++)] = repeated;
        }
        Huffman length_code, distance_code;
        if (!ok_ || lengths[256] == 0 || !build(length_code, lengths.data(), lengths_count) ||
            !build(distance_code, lengths.data() + lengths_count, distances_count)) {
            ok_ = false;
            return;
        }
        codes(length_code, distance_code);
    }

    std::span<const std::uint8_t> in_;
    std::size_t most_;
    std::size_t at_ = 0;
    std::uint32_t bit_buffer_ = 0;
    int bit_count_ = 0;
    bool ok_ = true;
    std::vector<std::uint8_t> out_;
};

std::uint32_t adler32(const std::vector<std::uint8_t>& bytes)
{
    std::uint32_t a = 1, b = 0;
    for (const std::uint8_t byte : bytes) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> inflate_zlib(std::span<const std::uint8_t> stream,
                                                      std::size_t most)
{
    if (stream.size() < 6 || (stream[0] & 0x0f) != 8 || (stream[0] >> 4) > 7 ||
        (stream[0] << 8 | stream[1]) % 31 != 0 || (stream[1] & 0x20) != 0)
        return std::nullopt;
    Inflater inflater(stream.subspan(2), most);
    if (!inflater.run()) return std::nullopt;
    const std::size_t end = 2 + inflater.position();
    if (stream.size() - end < 4) return std::nullopt;
    const std::uint32_t check = static_cast<std::uint32_t>(stream[end]) << 24 |
                                static_cast<std::uint32_t>(stream[end + 1]) << 16 |
                                static_cast<std::uint32_t>(stream[end + 2]) << 8 | stream[end + 3];
    if (check != adler32(inflater.out())) return std::nullopt;
    return std::move(inflater.out());
}

}  // namespace fractals
