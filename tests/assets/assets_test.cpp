// The pictures in assets/: their file headers, a few facts about what they
// show, and that the generator still draws exactly these bytes.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "assets.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes read_asset(const std::string& name)
{
    std::ifstream in(std::string(RIVAROZ_ASSETS_DIR) + "/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::uint32_t u16(const Bytes& b, std::size_t at)
{
    return static_cast<std::uint32_t>(b.at(at)) | static_cast<std::uint32_t>(b.at(at + 1)) << 8;
}
std::uint32_t u32(const Bytes& b, std::size_t at)
{
    return u16(b, at) | u16(b, at + 2) << 16;
}
std::int32_t s32(const Bytes& b, std::size_t at)
{
    return static_cast<std::int32_t>(u32(b, at));
}

struct Rgb {
    int r, g, b;
    int luma() const { return (299 * r + 587 * g + 114 * b) / 1000; }
};

// An uncompressed 8-bit BMP, parsed and checked for consistency on the way.
struct Bmp8 {
    int width = 0;
    int height = 0;
    std::vector<Rgb> palette;
    Bytes pixels;  // top row first

    Rgb at(int x, int y) const
    {
        return palette.at(pixels.at(static_cast<std::size_t>(y * width + x)));
    }
};

Bmp8 parse_bmp8(const Bytes& f)
{
    Bmp8 bmp;
    EXPECT_GE(f.size(), 14u + 40u + 1024u);
    if (f.size() < 14 + 40 + 1024) return bmp;
    EXPECT_EQ(f[0], 'B');
    EXPECT_EQ(f[1], 'M');
    EXPECT_EQ(u32(f, 2), f.size());  // bfSize
    const std::uint32_t offset = u32(f, 10);
    EXPECT_EQ(offset, 14u + 40u + 256u * 4u);
    EXPECT_EQ(u32(f, 14), 40u);  // BITMAPINFOHEADER
    bmp.width = s32(f, 18);
    bmp.height = s32(f, 22);
    EXPECT_GT(bmp.height, 0);   // bottom-up rows
    EXPECT_EQ(u16(f, 26), 1u);  // planes
    EXPECT_EQ(u16(f, 28), 8u);  // bits per pixel
    EXPECT_EQ(u32(f, 30), 0u);  // BI_RGB: uncompressed
    const std::uint32_t colours = u32(f, 46);
    EXPECT_TRUE(colours == 0 || colours == 256) << colours;
    const std::size_t stride = (static_cast<std::size_t>(bmp.width) + 3) / 4 * 4;
    const std::size_t image = stride * static_cast<std::size_t>(bmp.height);
    EXPECT_EQ(u32(f, 34), image);
    EXPECT_EQ(f.size(), offset + image);
    if (f.size() != offset + image || bmp.width <= 0 || bmp.height <= 0) return bmp;
    for (std::size_t i = 0; i < 256; ++i) {
        const std::size_t p = 54 + 4 * i;
        bmp.palette.push_back({f[p + 2], f[p + 1], f[p]});
        EXPECT_EQ(f[p + 3], 0) << "palette entry " << i;
    }
    for (int y = 0; y < bmp.height; ++y) {
        const std::size_t row = offset + static_cast<std::size_t>(bmp.height - 1 - y) * stride;
        bmp.pixels.insert(bmp.pixels.end(), f.begin() + static_cast<std::ptrdiff_t>(row),
                          f.begin() + static_cast<std::ptrdiff_t>(row) + bmp.width);
    }
    return bmp;
}

std::size_t distinct_indices(const Bmp8& bmp)
{
    return std::set<std::uint8_t>(bmp.pixels.begin(), bmp.pixels.end()).size();
}

TEST(Assets, IconIsOne32x32SixteenColourImageWithMask)
{
    const Bytes f = read_asset("app.ico");
    const std::size_t xor_bytes = 32 * 16, and_bytes = 32 * 4;
    ASSERT_EQ(f.size(), 6u + 16u + 40u + 16u * 4u + xor_bytes + and_bytes);
    EXPECT_EQ(u16(f, 0), 0u);  // reserved
    EXPECT_EQ(u16(f, 2), 1u);  // icon
    EXPECT_EQ(u16(f, 4), 1u);  // one image
    EXPECT_EQ(f[6], 32);       // width
    EXPECT_EQ(f[7], 32);       // height
    EXPECT_EQ(f[8], 16);       // colours
    EXPECT_EQ(u16(f, 10), 1u);
    EXPECT_EQ(u16(f, 12), 4u);
    EXPECT_EQ(u32(f, 14), f.size() - 22);  // size of the image
    ASSERT_EQ(u32(f, 18), 22u);            // where it starts
    EXPECT_EQ(u32(f, 22), 40u);
    EXPECT_EQ(s32(f, 26), 32);
    EXPECT_EQ(s32(f, 30), 64);  // XOR bitmap and AND mask together
    EXPECT_EQ(u16(f, 34), 1u);
    EXPECT_EQ(u16(f, 36), 4u);
    EXPECT_EQ(u32(f, 38), 0u);  // uncompressed
    EXPECT_TRUE(u32(f, 54) == 0 || u32(f, 54) == 16);
}

TEST(Assets, IconCornersAreTransparentAndItsBodyOpaque)
{
    const Bytes f = read_asset("app.ico");
    ASSERT_EQ(f.size(), 766u);
    const std::size_t xor_at = 22 + 40 + 64, and_at = xor_at + 32 * 16;
    // Rows are stored bottom-up; y counts from the top.
    const auto transparent = [&](int x, int y) {
        const std::size_t row = and_at + static_cast<std::size_t>(31 - y) * 4;
        return (f[row + static_cast<std::size_t>(x / 8)] >> (7 - x % 8) & 1) != 0;
    };
    const auto index = [&](int x, int y) {
        const std::uint8_t two =
            f[xor_at + static_cast<std::size_t>(31 - y) * 16 + static_cast<std::size_t>(x / 2)];
        return x % 2 == 0 ? two >> 4 : two & 0x0F;
    };
    for (const auto& [x, y] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}}) {
        EXPECT_TRUE(transparent(x, y)) << x << "," << y;
        // Black under the mask, so the icon is also right where it is drawn by XOR.
        const std::size_t p = 22 + 40 + 4 * static_cast<std::size_t>(index(x, y));
        EXPECT_EQ(f[p] | f[p + 1] | f[p + 2], 0) << x << "," << y;
    }
    int clear = 0;
    std::set<int> used;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            if (transparent(x, y))
                ++clear;
            else
                used.insert(index(x, y));
        }
    for (int i = 4; i < 28; ++i) {
        EXPECT_FALSE(transparent(i, 16)) << i;
        EXPECT_FALSE(transparent(16, i)) << i;
    }
    EXPECT_LT(clear, 64);         // only the rounded corners
    EXPECT_GE(used.size(), 10u);  // letters, bevels and a graded ground
}

TEST(Assets, SplashIs600x274With256Colours)
{
    const Bmp8 bmp = parse_bmp8(read_asset("splash.bmp"));
    ASSERT_EQ(bmp.width, 600);
    ASSERT_EQ(bmp.height, 274);
    EXPECT_GE(distinct_indices(bmp), 200u);
    // The word glows white near the top; the cloud ground is dark.
    int white = 0;
    long luma = 0;
    for (int y = 0; y < bmp.height; ++y)
        for (int x = 0; x < bmp.width; ++x) {
            const Rgb c = bmp.at(x, y);
            luma += c.luma();
            if (y < 160 && c.luma() > 240) ++white;
        }
    EXPECT_GT(white, 3000);
    EXPECT_LT(luma / (600 * 274), 110);
}

TEST(Assets, EmblemIs400x466AndLightEnoughToWriteOn)
{
    const Bmp8 bmp = parse_bmp8(read_asset("emblem.bmp"));
    ASSERT_EQ(bmp.width, 400);
    ASSERT_EQ(bmp.height, 466);
    EXPECT_GE(distinct_indices(bmp), 32u);
    const Rgb corner = bmp.at(0, 0);
    EXPECT_EQ(corner.r + corner.g + corner.b, 3 * 255);  // pure white ground
    int white = 0;
    int darkest = 255;
    for (int y = 0; y < bmp.height; ++y)
        for (int x = 0; x < bmp.width; ++x) {
            const Rgb c = bmp.at(x, y);
            if (c.r == 255 && c.g == 255 && c.b == 255) ++white;
            darkest = std::min(darkest, c.luma());
        }
    EXPECT_GT(white, 400 * 466 / 2);
    EXPECT_GT(darkest, 90);  // nothing near the black of the labels drawn over it
}

// The desktop icons: the same design drawn at each size, not one picture
// scaled. Points are in the 32-unit grid of app.ico.
TEST(Assets, DesktopIconsShowTheIconDesignAtEachSize)
{
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const QImage icon(QString::fromStdString(std::string(RIVAROZ_ASSETS_DIR) + "/icon-" +
                                                 std::to_string(size) + ".png"));
        ASSERT_EQ(icon.width(), size);
        ASSERT_EQ(icon.height(), size);
        ASSERT_TRUE(icon.hasAlphaChannel());
        const auto at = [&](double x, double y) {
            return icon.pixelColor(int(x * size / 32), int(y * size / 32));
        };
        // Rounded corners: clear, but for a little coverage at 16 px.
        for (const auto& [x, y] : {std::pair{0.0, 0.0}, {31.9, 0.0}, {0.0, 31.9}, {31.9, 31.9}})
            EXPECT_LT(at(x, y).alpha(), size > 16 ? 1 : 32) << "corner " << x << "," << y;
        for (double t = 2; t < 30; t += 0.5) {
            EXPECT_EQ(at(t, 16).alpha(), 255) << t;
            EXPECT_EQ(at(16, t).alpha(), 255) << t;
        }
        // Grey letter faces: the stems of both D and the crossbar of the A.
        for (const auto& [x, y] : {std::pair{5.5, 10.5}, {5.5, 23.5}, {22.5, 22.5}}) {
            const QColor face = at(x, y);
            EXPECT_GT(face.lightness(), 140) << x << "," << y;
            EXPECT_LT(std::abs(face.red() - face.blue()), 24) << x << "," << y;
        }
        // The ground: dark purple at the top left, growing redder along the
        // diagonal; red between the legs of the A.
        const QColor top_left = at(6, 2.5), top_right = at(26, 2.5);
        EXPECT_LT(top_left.lightness(), 80);
        EXPECT_GT(top_left.blue(), top_left.green());
        EXPECT_GT(top_right.red(), top_left.red() + 40);
        if (size >= 128) {  // smaller, the shadow and the bevel cover that spot
            const QColor between_legs = at(24, 27.4);
            EXPECT_GT(between_legs.red(), 2 * between_legs.blue());
            EXPECT_GT(between_legs.red(), 140);
        }
    }
    // Smooth edges and gradients at the large size: a 16-colour picture scaled
    // up would keep its handful of colours and its two levels of alpha.
    const QImage large(QString(RIVAROZ_ASSETS_DIR) + "/icon-256.png");
    std::set<QRgb> colours;
    std::set<int> alphas;
    for (int y = 0; y < large.height(); ++y)
        for (int x = 0; x < large.width(); ++x) {
            colours.insert(large.pixel(x, y));
            alphas.insert(qAlpha(large.pixel(x, y)));
        }
    EXPECT_GT(colours.size(), 500u);
    EXPECT_GT(alphas.size(), 8u);
}

TEST(Assets, GeneratorRedrawsTheCommittedFiles)
{
    for (const auto& file : rivaroz::assets::asset_files()) {
        const Bytes committed = read_asset(file.name);
        const Bytes drawn = file.make();
        EXPECT_EQ(drawn.size(), committed.size()) << file.name;
        EXPECT_TRUE(drawn == committed) << file.name << " differs: run make_assets assets";
    }
}

}  // namespace
