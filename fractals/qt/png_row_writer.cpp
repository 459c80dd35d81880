/*
 * Streams a PNG out through a callback. The constructor writes the signature, the IHDR chunk and
 * the text chunks. Each add_rows call turns pixels into RGB bytes, picks a filter for each row and
 * feeds the filtered row to one zlib deflate stream; compressed bytes go out as an IDAT chunk each
 * time the fixed output buffer fills. The last row finishes the stream, flushes what is left and
 * adds IEND. Every step shares ok_: once a write fails, later rows are skipped and add_rows keeps
 * returning false.
 */
#include "png_row_writer.h"

#include <zlib.h>

#include <array>
#include <cstdlib>
#include <cstring>

namespace fractals {

namespace {

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Image data goes out in chunks of about this many bytes.
constexpr std::size_t kChunkBytes = 256 * 1024;

// Big-endian, most significant byte first, as PNG stores lengths and sizes; e.g. 300 gives 00 00
// 01 2C.
void append_u32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Guesses left + up - up_left and returns whichever neighbour is nearest that guess, ties going to
// left, then up. E.g. left 10, up 20, up_left 15: the guess is 15, the distances are 5, 5 and 0,
// so it returns up_left, 15.
std::uint8_t paeth(int left, int up, int up_left)
{
    const int guess = left + up - up_left;
    const int to_left = std::abs(guess - left), to_up = std::abs(guess - up),
              to_up_left = std::abs(guess - up_left);
    if (to_left <= to_up && to_left <= to_up_left) return static_cast<std::uint8_t>(left);
    return static_cast<std::uint8_t>(to_up <= to_up_left ? up : up_left);
}

// How far a filtered row is from zero: the row that compresses best is
// usually the one nearest to it.
unsigned cost(const std::uint8_t* bytes, std::size_t n)
{
    unsigned sum = 0;
    // Bytes are read as signed steps, so 255 costs 1 and 128 costs 128; small changes either way
    // cost little.
    for (std::size_t i = 0; i < n; ++i) sum += bytes[i] < 128 ? bytes[i] : 256u - bytes[i];
    return sum;
}

}  // namespace

// Holds the zlib stream; the header only declares it.
struct PngRowWriter::Stream {
    z_stream z{};
};

PngRowWriter::PngRowWriter(int width, int height, const PictureTexts& texts, Output out)
    : width_(width), height_(height), out_(std::move(out)), stream_(new Stream)
{
    // Three bytes per pixel. filtered_ has one more byte, for the filter type that starts each
    // row. previous_ starts as zeros, which is what Up and Paeth see above the first row.
    const std::size_t row_bytes = static_cast<std::size_t>(width) * 3;
    previous_.assign(row_bytes, 0);
    row_.resize(row_bytes);
    filtered_.resize(1 + row_bytes);
    // Deflate's output buffer; each time it fills, its contents become one IDAT chunk.
    compressed_.resize(kChunkBytes);
    // Level 6. If this fails nothing is written and ok_ stays false, so add_rows neither writes
    // rows nor adds IEND.
    if (deflateInit(&stream_->z, 6) != Z_OK) {
        ok_ = false;
        return;
    }
    stream_->z.next_out = compressed_.data();
    stream_->z.avail_out = static_cast<uInt>(compressed_.size());

    std::vector<std::uint8_t> header(kSignature.begin(), kSignature.end());
    // Each later write is skipped once one has failed, through the ok_ && chain.
    ok_ = out_(header);
    std::vector<std::uint8_t> ihdr;
    append_u32(ihdr, static_cast<std::uint32_t>(width));
    append_u32(ihdr, static_cast<std::uint32_t>(height));
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, filtered, not interlaced
    ok_ = ok_ && write_chunk("IHDR", ihdr);
    std::vector<std::uint8_t> text;
    append_png_text_chunks(text, texts);
    ok_ = ok_ && out_(text);
}

PngRowWriter::~PngRowWriter()
{
    // Frees zlib's state whether or not the stream was finished, e.g. when fewer than height rows
    // arrived.
    deflateEnd(&stream_->z);
    delete stream_;
}

bool PngRowWriter::write_chunk(const char* type, std::span<const std::uint8_t> data)
{
    std::vector<std::uint8_t> chunk;
    // Length, type, data and CRC: 12 bytes beyond the data.
    chunk.reserve(data.size() + 12);
    append_u32(chunk, static_cast<std::uint32_t>(data.size()));
    chunk.insert(chunk.end(), type, type + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    // The CRC covers type and data but not the length, hence the span from byte 4 for data.size()
    // + 4 bytes.
    append_u32(chunk, png_crc32(std::span<const std::uint8_t>(chunk).subspan(4, data.size() + 4)));
    return out_(chunk);
}

bool PngRowWriter::flush_image_data(bool all)
{
    const std::size_t used = compressed_.size() - stream_->z.avail_out;
    // Without all, a partly filled buffer is kept so that IDAT chunks stay near kChunkBytes; only
    // a full buffer (avail_out 0) or the end goes out.
    if (used == 0 || (!all && stream_->z.avail_out > 0)) return true;
    if (!write_chunk("IDAT", std::span<const std::uint8_t>(compressed_.data(), used))) return false;
    stream_->z.next_out = compressed_.data();
    stream_->z.avail_out = static_cast<uInt>(compressed_.size());
    return true;
}

bool PngRowWriter::deflate_row(bool last)
{
    z_stream& z = stream_->z;
    z.next_in = filtered_.data();
    // The whole filtered row, filter byte first, goes to deflate each time.
    z.avail_in = static_cast<uInt>(filtered_.size());
    const int flush = last ? Z_FINISH : Z_NO_FLUSH;
    while (true) {
        const int result = deflate(&z, flush);
        if (result == Z_STREAM_ERROR) return false;
        if (!flush_image_data(result == Z_STREAM_END)) return false;
        if (result == Z_STREAM_END) return true;
        // Mid-image, this returns once zlib has taken all input and still has output room; for the
        // last row it loops until Z_STREAM_END.
        if (z.avail_in == 0 && z.avail_out > 0 && !last) return true;
    }
}

bool PngRowWriter::add_rows(const std::uint32_t* pixels, int rows)
{
    const std::size_t n = row_.size();
    // One scratch row per filter tried, made once per call.
    std::array<std::vector<std::uint8_t>, 4> tried;
    for (auto& candidate : tried) candidate.resize(n);
    // Rows past height are ignored, so extra rows cannot be written after IEND.
    for (int y = 0; y < rows && ok_ && rows_done_ < height_; ++y) {
        const std::uint32_t* in = pixels + static_cast<std::ptrdiff_t>(y) * width_;
        for (int x = 0; x < width_; ++x) {
            // The top (alpha) byte is dropped; R, G and B go out in that order.
            row_[3 * static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(in[x] >> 16);
            row_[3 * static_cast<std::size_t>(x) + 1] = static_cast<std::uint8_t>(in[x] >> 8);
            row_[3 * static_cast<std::size_t>(x) + 2] = static_cast<std::uint8_t>(in[x]);
        }
        // None, Sub, Up and Paeth; the one nearest to zero is kept.
        for (std::size_t i = 0; i < n; ++i) {
            // Left and up-left are the same channel one pixel back, zero at the first pixel; up
            // comes from the row before, zero above the first row.
            const int left = i >= 3 ? row_[i - 3] : 0, up = previous_[i],
                      up_left = i >= 3 ? previous_[i - 3] : 0;
            tried[0][i] = row_[i];
            // Differences wrap modulo 256, as the cast makes them.
            tried[1][i] = static_cast<std::uint8_t>(row_[i] - left);
            tried[2][i] = static_cast<std::uint8_t>(row_[i] - up);
            tried[3][i] = static_cast<std::uint8_t>(row_[i] - paeth(left, up, up_left));
        }
        std::size_t best = 0;
        unsigned best_cost = cost(tried[0].data(), n);
        for (std::size_t f = 1; f < tried.size(); ++f) {
            const unsigned c = cost(tried[f].data(), n);
            if (c < best_cost) best = f, best_cost = c;
        }
        // tried is indexed None, Sub, Up, Paeth, but PNG numbers Paeth 4 (3 is Average, not
        // tried), hence the remap.
        filtered_[0] = static_cast<std::uint8_t>(best == 3 ? 4 : best);
        std::memcpy(filtered_.data() + 1, tried[best].data(), n);
        // After the swap previous_ holds this row for the next row's Up and Paeth; row_ is fully
        // overwritten next time.
        previous_.swap(row_);
        ++rows_done_;
        // The row that reaches height finishes the deflate stream.
        ok_ = deflate_row(rows_done_ == height_);
    }
    // ended_ keeps IEND from going out twice when add_rows is called again after the last row.
    if (ok_ && rows_done_ == height_ && !ended_) {
        ok_ = write_chunk("IEND", {});
        ended_ = true;
    }
    return ok_;
}

}  // namespace fractals
