// What a saved picture is called, what it says of itself and the sizes it
// may be saved at.
#include "picture_metadata.h"
#include "picture_format.h"
#include "catalog.h"

#include <gtest/gtest.h>
#include <cstdlib>

#include <sstream>

#include "orbit_view.h"
#include "picture_sizes.h"

namespace {

TEST(PictureMetadata, NamedAfterTheWindowAndTheMoment)
{
    // Every field two digits (the year four), whatever its value: the names
    // sort by the moment they were taken.
    const struct {
        const char* title;
        fractals::LocalTime when;
        const char* name;
    } cases[] = {
        {"Fractal Kortiva", {2026, 12, 13, 18, 4, 12}, "Fractal Kortiva 2026-12-13 18.04.12.png"},
        {"Fractal Ulbo", {2027, 1, 2, 3, 0, 9}, "Fractal Ulbo 2027-01-02 03.00.09.png"},
        {"Fractal Nubrel", {2030, 10, 31, 23, 59, 59}, "Fractal Nubrel 2030-10-31 23.59.59.png"},
        {"Fractal Dodanu", {2028, 2, 29, 0, 0, 0}, "Fractal Dodanu 2028-02-29 00.00.00.png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fractals::picture_file_name(c.title, c.when), c.name) << c.name;
}

TEST(PictureMetadata, TextsGiveTheTitleTimeAndTheCameraThatDrewThePicture)
{
    fractals::FrameLoop::Moment moment;
    moment.scene = fractals::scene_number(fractals::Scene::kTetrahedron);
    moment.seconds = 12.3456;
    const auto path_texts = fractals::picture_texts("Fractal Kortiva", moment);
    ASSERT_EQ(path_texts.size(), 3u);
    EXPECT_EQ(path_texts[0], (std::pair<std::string, std::string>{"Title", "Fractal Kortiva"}));
    EXPECT_EQ(path_texts[1], (std::pair<std::string, std::string>{"Time", "12.346"}));

    // The camera of the animation's path at that moment, read back.
    const fractals::OrbitView view =
        fractals::path_view(*fractals::marched_scene(fractals::Scene::kTetrahedron), 12.3456);
    std::istringstream camera(path_texts[2].second);
    std::string eye_word, target_word;
    float eye[3], target[3];
    camera >> eye_word >> eye[0] >> eye[1] >> eye[2] >> target_word >> target[0] >> target[1] >>
        target[2];
    ASSERT_TRUE(camera) << path_texts[2].second;
    EXPECT_EQ(path_texts[2].first, "Camera");
    EXPECT_EQ(eye_word + target_word, "eyetarget");
    const fractals::Vec3 expected_eye = view.eye();
    EXPECT_NEAR(eye[0], expected_eye.x, 1e-4);
    EXPECT_NEAR(eye[1], expected_eye.y, 1e-4);
    EXPECT_NEAR(eye[2], expected_eye.z, 1e-4);
    EXPECT_NEAR(target[1], view.target.y, 1e-4);

    // The user's own camera wins over the path.
    fractals::OrbitView moved = view;
    moved.target = {0.5f, -0.25f, 2.0f};
    moment.view = moved;
    EXPECT_NE(
        fractals::picture_texts("Fractal Kortiva", moment)[2].second.find("target 0.5 -0.25 2"),
        std::string::npos);

    // The point cloud has no orbit path of its own.
    moment = {};
    moment.scene = 9;
    EXPECT_EQ(fractals::picture_texts("Fractal Fenrit", moment)[2].second, "animation path");
}

TEST(PictureSizes, TheWindowsOwnThenThreeScreenSizes)
{
    const auto sizes = fractals::picture_sizes({640, 480});
    EXPECT_EQ(sizes, (std::vector<fractals::PictureSize>{
                         {640, 480}, {1920, 1080}, {2560, 1440}, {3840, 2160}}));
    const char* filters[] = {"PNG, tamaño de la ventana (640 × 480) (*.png)",
                             "PNG, 1920 × 1080 (*.png)", "PNG, 2560 × 1440 (*.png)",
                             "PNG, 3840 × 2160 (*.png)"};
    for (std::size_t i = 0; i < sizes.size(); ++i)
        EXPECT_EQ(fractals::picture_size_filter(sizes, i), filters[i]);
}

// RIVAROZ_PICTURE_SIZES (tests only) names the sizes offered after the
// window's own; anything but a list of one to three sizes within 3840 x 2160
// names none, and the usual sizes are offered.
TEST(PictureSizes, ATestsListReplacesTheLargerSizesOnlyWhenWhollyValid)
{
    using Sizes = std::vector<fractals::PictureSize>;
    const struct {
        const char* text;
        Sizes sizes;
    } cases[] = {
        {"800x450", {{800, 450}}},
        {"800x450,1x1,3840x2160", {{800, 450}, {1, 1}, {3840, 2160}}},
        {"", {}},
        {"800", {}},
        {"800x", {}},
        {"x450", {}},
        {"800x450,", {}},
        {",800x450", {}},
        {"800x450x2", {}},
        {"800 x 450", {}},
        {"0x450", {}},
        {"-800x450", {}},
        {"3841x2160", {}},
        {"3840x2161", {}},
        {"99999999999x1", {}},
        {"1x1,2x2,3x3,4x4", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fractals::test_picture_sizes(c.text), c.sizes) << '"' << c.text << '"';
    EXPECT_EQ(fractals::test_picture_sizes(nullptr), Sizes{});

    ASSERT_EQ(setenv("RIVAROZ_PICTURE_SIZES", "800x450,1024x576", 1), 0);
    EXPECT_EQ(fractals::picture_sizes_from_environment({8000, 6000}),
              (Sizes{fractals::picture_sizes({8000, 6000}).front(), {800, 450}, {1024, 576}}));
    ASSERT_EQ(setenv("RIVAROZ_PICTURE_SIZES", "800x450;1024x576", 1), 0);
    EXPECT_EQ(fractals::picture_sizes_from_environment({640, 480}),
              (Sizes{{640, 480}, {1920, 1080}, {2560, 1440}, {3840, 2160}}));
    ASSERT_EQ(unsetenv("RIVAROZ_PICTURE_SIZES"), 0);
    EXPECT_EQ(fractals::picture_sizes_from_environment({640, 480}),
              (Sizes{{640, 480}, {1920, 1080}, {2560, 1440}, {3840, 2160}}));
}

// A window larger than 3840 x 2160 is saved at its own shape with no more
// pixels than that: a 32767-pixel square would otherwise ask for gigabytes.
TEST(PictureSizes, AWindowLargerThanTheLargestSizeIsShrunkToItsPixels)
{
    constexpr double kLargest = 3840.0 * 2160.0;
    const fractals::PictureSize cases[] = {
        {8000, 6000}, {32767, 32767}, {32767, 300}, {4000, 2160}};
    for (const fractals::PictureSize window : cases) {
        const fractals::PictureSize size = fractals::picture_sizes(window).front();
        const double pixels = static_cast<double>(size.width) * size.height;
        EXPECT_LE(pixels, kLargest) << window.width << "x" << window.height;
        EXPECT_GE(pixels, 0.995 * kLargest) << window.width << "x" << window.height;
        EXPECT_NEAR(static_cast<double>(size.width) / size.height,
                    static_cast<double>(window.width) / window.height,
                    static_cast<double>(window.width) / window.height / size.height * 2.0)
            << window.width << "x" << window.height;
    }
    for (const fractals::PictureSize window :
         {fractals::PictureSize{3840, 2160}, fractals::PictureSize{8000, 100}})
        EXPECT_EQ(fractals::picture_sizes(window).front(), window);
}

// A name typed with another picture format's extension gets that format; any
// other name gets ".png" added, never PNG data under another format's name.
TEST(PicturePath, TheExtensionNamesTheFormatOrPngIsAdded)
{
    using fractals::PictureFormat;
    const struct {
        const char* typed;
        const char* path;
        PictureFormat format;
    } cases[] = {
        {"/home/a/hoxtel.jpg", "/home/a/hoxtel.jpg", PictureFormat::kJpeg},
        {"/home/a/hoxtel.JPEG", "/home/a/hoxtel.JPEG", PictureFormat::kJpeg},
        {"/home/a/hoxtel.bmp", "/home/a/hoxtel.bmp", PictureFormat::kBmp},
        {"/home/a/hoxtel.PNG", "/home/a/hoxtel.PNG", PictureFormat::kPng},
        {"/home/a/hoxtel.gif", "/home/a/hoxtel.gif.png", PictureFormat::kPng},
        {"/home/a/hoxtel", "/home/a/hoxtel.png", PictureFormat::kPng},
        {"/home/a.jpg/hoxtel", "/home/a.jpg/hoxtel.png", PictureFormat::kPng},
        {"C:\\fotos.bmp\\vista", "C:\\fotos.bmp\\vista.png", PictureFormat::kPng},
        {"/home/a/.jpg", "/home/a/.jpg.png", PictureFormat::kPng},
        {"/home/a/año.jpgñ", "/home/a/año.jpgñ.png", PictureFormat::kPng},
    };
    for (const auto& c : cases) {
        const auto chosen = fractals::picture_path(std::string(c.typed));
        EXPECT_EQ(chosen.path, c.path) << c.typed;
        EXPECT_EQ(chosen.format, c.format) << c.typed;
    }
    const auto wide = fractals::picture_path(std::wstring(L"C:\\fotos\\hoxtel.Jpg"));
    EXPECT_EQ(wide.path, L"C:\\fotos\\hoxtel.Jpg");
    EXPECT_EQ(wide.format, PictureFormat::kJpeg);
}

}  // namespace
