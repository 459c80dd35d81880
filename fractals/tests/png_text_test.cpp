// Text chunks put into a PNG by hand: a decoder reads them back and the
// picture is unchanged; what is not a whole PNG is refused.
#include "png_text.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

namespace {

// The result of the save is only checked with EXPECT, so a failed save is reported but the bytes
// are still returned.
std::vector<std::uint8_t> png_of(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "PNG"));
    return {bytes.begin(), bytes.end()};
}

QImage picture()
{
    // Every pixel differs from its neighbours, so any change made to the image data would show in
    // the comparison; x × 8 reaches at most 224 and y × 15 at most 240.
    QImage image(29, 17, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x * 8, y * 15, x ^ y));
    }
    return image;
}

TEST(PngText, ADecoderReadsTheChunksAndThePictureStaysTheSame)
{
    const std::uint8_t iend[] = {'I', 'E', 'N', 'D'};
    // IEND has no data, so its CRC covers only the four type bytes and is the same in every PNG.
    EXPECT_EQ(fractals::png_crc32(iend), 0xae426082u);

    const QImage original = picture();
    const auto with_texts =
        fractals::with_png_texts(png_of(original), {{"Title", "Fractal Kortiva"},
                                                    {"Time", "12.500"},
                                                    {"Camera", "eye 1.5 -0.25 3 target 0 0 0"},
                                                    {"Comment", "año ☃"}});
    ASSERT_TRUE(with_texts.has_value());
    QImage decoded;
    ASSERT_TRUE(
        decoded.loadFromData(with_texts->data(), static_cast<int>(with_texts->size()), "PNG"));
    // The decoder may return a different pixel format, so the image is converted before the
    // comparison.
    EXPECT_EQ(decoded.convertToFormat(QImage::Format_RGB32), original);
    EXPECT_EQ(decoded.text("Title"), "Fractal Kortiva");
    EXPECT_EQ(decoded.text("Time"), "12.500");
    EXPECT_EQ(decoded.text("Camera"), "eye 1.5 -0.25 3 target 0 0 0");
    // Latin-1 is all tEXt holds: the rest shows as a question mark.
    EXPECT_EQ(decoded.text("Comment"), QString::fromUtf8("año ?"));
}

TEST(PngText, WhatIsNotAWholePngIsRefused)
{
    const auto png = png_of(picture());
    // The 8 signature bytes, 12 bytes of chunk framing (length, type, CRC) and 13 bytes of IHDR
    // data make 33.
    const std::size_t first_chunk_end = 8 + 12 + 13;  // signature, IHDR
    std::vector<std::uint8_t> no_image(png.begin(), png.begin() + first_chunk_end);
    // An empty IEND with its fixed CRC keeps the file well framed, but the file has no IDAT.
    const std::uint8_t iend[] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82};
    no_image.insert(no_image.end(), std::begin(iend), std::end(iend));
    std::vector<std::uint8_t> bad_length = png;
    // Byte 8 is the high byte of the IHDR length, which makes the length 0x7f00000d.
    bad_length[8] = 0x7f;  // IHDR claims two gigabytes
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"not a PNG signature", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0, 0}},
        {"cut inside the first chunk", {png.begin(), png.begin() + 20}},
        {"cut before the image data", {png.begin(), png.begin() + first_chunk_end}},
        {"no image data", no_image},
        {"a chunk longer than the file", bad_length},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(fractals::with_png_texts(c.bytes, {{"Title", "x"}}).has_value()) << c.what;
}

}  // namespace
