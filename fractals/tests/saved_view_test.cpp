// A saved picture's texts read back as the moment that drew it.
#include "saved_view.h"

#include <gtest/gtest.h>

#include <cmath>

#include <zlib.h>

#include "catalog.h"
#include "fly_view.h"
#include "picture_metadata.h"
#include "png_fixture.h"

namespace {

using fractals::FrameLoop;
using fractals::OrbitView;
using fractals::PictureTexts;
using fractals::testing::grey_png;

// Scene indices stored in the moments and passed to scene_info.
constexpr int kUlbo = 0, kKortiva = 5, kFenrit = 9, kHoxtel = 10;

std::string title(int scene)
{
    // The scene's title as a std::string, the text picture_texts writes for it.
    return std::string(fractals::scene_info(scene).title);
}

// Builds a grey PNG carrying the texts and reads it back. read_saved_view yields either the moment
// or an error string; on an error the test records a failure and returns a default moment, so the
// later checks fail rather than throw.
FrameLoop::Moment read(const PictureTexts& texts)
{
    const fractals::SavedView view = fractals::read_saved_view(grey_png(texts), "vista.png");
    if (const auto* failure = std::get_if<std::string>(&view)) {
        ADD_FAILURE() << *failure;
        return {};
    }
    return std::get<FrameLoop::Moment>(view);
}

void expect_same_view(const std::optional<OrbitView>& read, const std::optional<OrbitView>& saved)
{
    // An absent view, as in the on-its-path cases, must read back as absent.
    ASSERT_EQ(read.has_value(), saved.has_value());
    if (!saved) return;
    // Bit for bit: the picture is drawn again from these very floats.
    EXPECT_EQ(read->target.x, saved->target.x);
    EXPECT_EQ(read->target.y, saved->target.y);
    EXPECT_EQ(read->target.z, saved->target.z);
    EXPECT_EQ(read->distance, saved->distance);
    EXPECT_EQ(read->azimuth, saved->azimuth);
    EXPECT_EQ(read->elevation, saved->elevation);
}

TEST(SavedView, EveryKindOfPictureReadsBackAsTheMomentItWasDrawnAt)
{
    // These floats have more significant digits than six, so a text form that rounds them would
    // fail the exact checks.
    const OrbitView moved{
        {0.123456789f, -1.0f / 3.0f, 2.5e-7f}, 2.718281828f, -7.1234567f, 0.3333333f};
    // The flying camera goes through as_orbit_view, so it is saved and read in the same orbit
    // form.
    const OrbitView island =
        fractals::as_orbit_view(fractals::FlyView{{12.5f, 30.25f, -7.125f}, 1.1f, -0.2f});
    const struct {
        const char* what;
        FrameLoop::Moment moment;
    } cases[] = {
        {"a marched fractal on its path", {kKortiva, 12.3456789, std::nullopt}},
        {"a marched fractal moved by the user", {kKortiva, 3.0004999, moved}},
        {"another marched fractal, at the start", {kUlbo, 0.0, moved}},
        {"the point cloud on its path", {kFenrit, 3.25, std::nullopt}},
        {"the point cloud moved", {kFenrit, 1234.5675, moved}},
        {"the island flown over", {kHoxtel, 100.5, island}},
        {"the island on its path", {kHoxtel, 9.999, std::nullopt}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The expected moment is what as_written returns, not c.moment itself, so any change
        // writing makes appears on both sides.
        const FrameLoop::Moment saved = fractals::as_written(c.moment);
        const FrameLoop::Moment back = read(fractals::picture_texts(title(c.moment.scene), saved));
        EXPECT_EQ(back.scene, saved.scene);
        EXPECT_EQ(back.seconds, saved.seconds);
        expect_same_view(back.view, saved.view);
    }
}

// Before "View" was written, the eye and target to six digits were all a
// picture said of its camera: they open as near as that allows.
TEST(SavedView, PicturesWithOnlyTheEyeAndTargetOpenAsNearAsTheirDigitsAllow)
{
    const OrbitView moved{{0.5f, -0.25f, 2.0f}, 1.75f, 2.5f, -0.4f};
    const struct {
        const char* what;
        FrameLoop::Moment moment;
    } cases[] = {
        {"a marched fractal on its path is no camera of the user's",
         {kKortiva, 12.346, std::nullopt}},
        {"a marched fractal moved", {kKortiva, 12.346, moved}},
        {"the point cloud moved", {kFenrit, 2.0, moved}},
        {"the island flown over",
         {kHoxtel, 4.0,
          fractals::as_orbit_view(fractals::FlyView{{1.0f, 20.0f, 3.0f}, 0.5f, 0.1f})}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PictureTexts texts = fractals::picture_texts(title(c.moment.scene), c.moment);
        // Removing View leaves the reader only the eye and target texts.
        std::erase_if(texts, [](const auto& text) { return text.first == "View"; });
        const FrameLoop::Moment back = read(texts);
        EXPECT_EQ(back.scene, c.moment.scene);
        EXPECT_EQ(back.seconds, c.moment.seconds);
        ASSERT_EQ(back.view.has_value(), c.moment.view.has_value());
        if (!c.moment.view) continue;
        const auto expect_near = [](fractals::Vec3 a, fractals::Vec3 b) {
            // The tolerance is relative: 1e-5 times the largest magnitude, at least 1. For
            // example, a coordinate of 20 allows 2e-4.
            const float scale = std::max({1.0f, std::abs(b.x), std::abs(b.y), std::abs(b.z)});
            EXPECT_NEAR(a.x, b.x, 1e-5f * scale);
            EXPECT_NEAR(a.y, b.y, 1e-5f * scale);
            EXPECT_NEAR(a.z, b.z, 1e-5f * scale);
        };
        // Compares the eye and target rather than distance and angles, since those two are all the
        // remaining texts give.
        expect_near(back.view->eye(), c.moment.view->eye());
        expect_near(back.view->target, c.moment.view->target);
    }
}

TEST(SavedView, TextsWrittenAsInternationalTextReadTheSame)
{
    // Another program may rewrite the texts as iTXt, UTF-8 with a language.
    const FrameLoop::Moment moment{kKortiva, 5.5, std::nullopt};
    std::vector<std::uint8_t> png = grey_png({});
    std::vector<std::uint8_t> itxt;
    for (const auto& [key, value] : fractals::picture_texts(title(kKortiva), moment)) {
        std::vector<std::uint8_t> data(key.begin(), key.end());
        // iTXt layout: keyword terminator, compression flag 0, method 0, language "es" and its
        // terminator, then an empty translated keyword and its terminator.
        data.insert(data.end(), {0, 0, 0, 'e', 's', 0, 0});
        data.insert(data.end(), value.begin(), value.end());
        fractals::testing::append_chunk(itxt, "iTXt", data);
    }
    // 33 bytes are the 8-byte signature plus the 25-byte IHDR chunk (length, type, 13 data bytes,
    // CRC). grey_png({}) has no texts, so these iTXt chunks are the only ones.
    png.insert(png.begin() + 33, itxt.begin(), itxt.end());  // after the signature and IHDR
    const auto view = fractals::read_saved_view(png, "vista.png");
    ASSERT_TRUE(std::holds_alternative<FrameLoop::Moment>(view)) << std::get<std::string>(view);
    EXPECT_EQ(std::get<FrameLoop::Moment>(view).scene, kKortiva);
    EXPECT_EQ(std::get<FrameLoop::Moment>(view).seconds, 5.5);
}

std::vector<std::uint8_t> deflated(const std::string& text)
{
    // compressBound gives the worst-case size; compress2 lowers size to the bytes it wrote, hence
    // the resize. Level 9 is zlib's strongest compression.
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::vector<std::uint8_t> out(size);
    EXPECT_EQ(compress2(out.data(), &size, reinterpret_cast<const Bytef*>(text.data()),
                        static_cast<uLong>(text.size()), 9),
              Z_OK);
    out.resize(size);
    return out;
}

TEST(SavedView, CompressedTextsReadLikePlainOnesAndDamagedOnesAreLeftOut)
{
    const FrameLoop::Moment moment{kKortiva, 5.5, std::nullopt};
    const std::string name = title(kKortiva);
    const auto ztxt = [](std::vector<std::uint8_t> stream) {
        // zTXt data: the keyword Title, its terminator, compression method 0, then the zlib
        // stream.
        std::vector<std::uint8_t> data{'T', 'i', 't', 'l', 'e', 0, 0};
        data.insert(data.end(), stream.begin(), stream.end());
        return std::pair{"zTXt", data};
    };
    const auto cut = [](std::vector<std::uint8_t> stream, std::size_t bytes) {
        // Drops bytes from the end; cutting 6 removes the 4-byte Adler-32 and part of the deflate
        // data.
        stream.resize(stream.size() - bytes);
        return stream;
    };
    auto wrong_sum = deflated(name);
    // Flipping the low bit of the last byte spoils the Adler-32 checksum at the end of the zlib
    // stream.
    wrong_sum.back() ^= 0x01;
    // Compressed iTXt: keyword, terminator, flag 1, method 0, language "es", terminator, empty
    // translated keyword, terminator, then the zlib data.
    std::vector<std::uint8_t> itxt{'T', 'i', 't', 'l', 'e', 0, 1, 0, 'e', 's', 0, 0};
    const auto name_deflated = deflated(name);
    itxt.insert(itxt.end(), name_deflated.begin(), name_deflated.end());
    // With the damaged Title left out, the read fails and its message ends with this text.
    const std::string no_view = "la imagen no guarda la vista de ningún fractal.";
    const struct {
        const char* what;
        std::pair<const char*, std::vector<std::uint8_t>> title_chunk;
        std::string failure;  // empty when the view reads
    } cases[] = {
        {"zTXt", ztxt(deflated(name)), ""},
        {"compressed iTXt", {"iTXt", itxt}, ""},
        {"zTXt whose checksum is wrong", ztxt(wrong_sum), no_view},
        {"zTXt cut short", ztxt(cut(deflated(name), 6)), no_view},
        {"zTXt of no zlib stream", ztxt({0x78, 0x9c, 0xff, 0xff, 0xff, 0xff}), no_view},
        // Without a bound it would read, and be named an unknown fractal.
        {"zTXt that inflates past any text of ours",
         ztxt(deflated(name + std::string(3 << 20, ' '))), no_view},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PictureTexts texts = fractals::picture_texts(name, moment);
        // Removes the plain Title text, so the inserted chunk is the only source of the title.
        std::erase_if(texts, [](const auto& text) { return text.first == "Title"; });
        std::vector<std::uint8_t> png = grey_png(texts), chunk;
        fractals::testing::append_chunk(chunk, c.title_chunk.first, c.title_chunk.second);
        png.insert(png.begin() + 33, chunk.begin(), chunk.end());  // after the signature and IHDR
        const auto view = fractals::read_saved_view(png, "vista.png");
        if (c.failure.empty()) {
            ASSERT_TRUE(std::holds_alternative<FrameLoop::Moment>(view))
                << std::get<std::string>(view);
            EXPECT_EQ(std::get<FrameLoop::Moment>(view).scene, kKortiva);
            EXPECT_EQ(std::get<FrameLoop::Moment>(view).seconds, 5.5);
        } else {
            ASSERT_TRUE(std::holds_alternative<std::string>(view));
            // The message names the file passed to read_saved_view, followed by the case's failure
            // text.
            EXPECT_EQ(std::get<std::string>(view),
                      "No se pudo abrir la vista de «vista.png»: " + c.failure);
        }
    }
}

}  // namespace
