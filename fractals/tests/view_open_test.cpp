// Opening a saved picture's view, and copying the picture, through the
// explorer's controller with a stand-in window.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "explorer_controller.h"
#include "picture_metadata.h"
#include "png_fixture.h"
#include "window_picture.h"

namespace {

using fractals::ExplorerController;
using fractals::FrameLoop;
using fractals::MenuCommand;
using fractals::PictureTexts;
using fractals::testing::grey_png;

// Scene indices: the controller starts on kKortiva, and opening the saved view should switch it to
// kFenrit.
constexpr int kKortiva = 5, kFenrit = 9;

// Records what the controller shows (title, warnings, clipboard, open-dialog count) and gives
// fixed answers to its other requests. chosen is the open dialog's answer; nullopt acts as a
// cancel.
class StandInWindow : public fractals::ExplorerWindow {
public:
    void set_title(const std::string& text) override { title = text; }
    void show_menu(const std::vector<fractals::MenuItem>&, double, double) override {}
    bool full_screen() const override { return false; }
    void toggle_full_screen() override {}
    void request_close() override {}
    void close_now() override {}
    void start_title_timer(int) override {}
    void stop_title_timer() override {}
    fractals::LocalTime local_time() const override { return {2026, 12, 14, 9, 5, 3}; }
    std::optional<fractals::ChosenPicture> ask_where_to_save(const fractals::SaveOffer&) override
    {
        return std::nullopt;
    }
    std::variant<std::unique_ptr<fractals::PictureTarget>, std::string> open_picture_file(
        const std::string&, fractals::PictureFormat, const PictureTexts&) override
    {
        // Every attempt to open a file for saving fails with a message.
        return std::string("no");
    }
    void show_warning(const std::string&, const std::string& text) override
    {
        warnings.push_back(text);
    }
    fractals::LeaveAnswer ask_leave_while_saving(const std::string&) override
    {
        return fractals::LeaveAnswer::kStay;
    }
    // Posted work is dropped, so nothing runs later on the window's behalf.
    void post(std::function<void()>) override {}
    std::optional<std::string> ask_which_view_to_open() override
    {
        ++open_dialogs;
        return chosen;
    }
    std::optional<std::string> put_picture_on_clipboard(const std::vector<std::uint32_t>& pixels,
                                                        int width, int height) override
    {
        clipboard = {pixels, width, height};
        return std::nullopt;
    }

    std::string title;
    std::vector<std::string> warnings;
    std::optional<std::string> chosen;
    int open_dialogs = 0;
    fractals::WindowPicture clipboard;
};

class ViewOpening : public testing::Test {
protected:
    // The process id keeps the temporary folder apart from other runs; the destructor removes it.
    // resized gives the controller a 48×32 window, the size the copy test expects.
    ViewOpening()
        : folder_(std::filesystem::temp_directory_path() /
                  ("rivaroz-views-" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(folder_);
        controller_.resized(48, 32);
    }
    ~ViewOpening() override { std::filesystem::remove_all(folder_); }

    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        const std::filesystem::path path = folder_ / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    FrameLoop& loop() { return *controller_.loop(); }

    std::filesystem::path folder_;
    StandInWindow window_;
    // Declared after window_, so window_ is constructed before the controller that is given it.
    ExplorerController controller_{window_, kKortiva, [] {}};
};

// The texts a picture of the point cloud moved by the user carries.
PictureTexts saved_texts()
{
    // Carries the values the dialog test checks after opening: scene kFenrit, time 7.25, distance
    // 2 and azimuth 0.5.
    return fractals::picture_texts(
        "Fractal Fenrit", {kFenrit, 7.25, fractals::OrbitView{{0, 0, 0}, 2.0f, 0.5f, 0.25f}});
}

// Only replaces the values of keys already present; a missing key is not added.
PictureTexts with_text(PictureTexts texts, const std::string& key, const std::string& value)
{
    for (auto& text : texts)
        if (text.first == key) text.second = value;
    return texts;
}

// Walks the PNG chunks after the 8-byte signature. Each chunk is a 4-byte big-endian length, a
// 4-byte type, the data and a 4-byte CRC, hence 12 plus the length: a 13-byte IHDR at offset 8
// puts the next chunk at 33. Returns png.size() when the type is not found.
std::size_t chunk_at(const std::vector<std::uint8_t>& png, const char* type)
{
    for (std::size_t at = 8; at + 8 <= png.size();) {
        if (std::equal(type, type + 4, png.begin() + static_cast<std::ptrdiff_t>(at + 4)))
            return at;
        at += 12 + (static_cast<std::size_t>(png[at]) << 24 |
                    static_cast<std::size_t>(png[at + 1]) << 16 |
                    static_cast<std::size_t>(png[at + 2]) << 8 | png[at + 3]);
    }
    return png.size();
}

std::vector<std::uint8_t> damaged(const std::function<void(std::vector<std::uint8_t>&)>& damage)
{
    std::vector<std::uint8_t> png = grey_png(saved_texts());
    damage(png);
    return png;
}

std::vector<std::uint8_t> without_chunk(const char* type)
{
    return damaged([type](std::vector<std::uint8_t>& png) {
        // Removes the chunk's length, type, data and CRC together.
        const std::size_t at = chunk_at(png, type);
        png.erase(png.begin() + static_cast<std::ptrdiff_t>(at),
                  png.begin() + static_cast<std::ptrdiff_t>(at + 12 + png[at + 3]));
    });
}

// Rewrites the chunk's big-endian length field but leaves its data and CRC as they were.
void set_length(std::vector<std::uint8_t>& png, const char* type, std::uint32_t length)
{
    const std::size_t at = chunk_at(png, type);
    for (int i = 0; i < 4; ++i)
        png[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(length >> (24 - 8 * i));
}

// Each bad file must give exactly one warning that starts with the standard prefix and contains
// its reason. Scene, pause state, view and title must all stay as they were.
TEST_F(ViewOpening, EveryBadFileIsToldWithItsReasonAndChangesNothing)
{
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"gif.png", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}, "no es una imagen PNG."},
        {"empty.png", {}, "no es una imagen PNG."},
        {"photo.png", grey_png({}), "la imagen no guarda la vista de ningún fractal."},
        {"photo-with-texts.png", grey_png({{"Software", "Cámara"}, {"Comment", "playa"}}),
         "la imagen no guarda la vista de ningún fractal."},
        {"unknown.png", grey_png(with_text(saved_texts(), "Title", "Fractal Zarpa")),
         "la vista es de un fractal desconocido («Fractal Zarpa»)."},
        {"no-camera.png", grey_png({{"Title", "Fractal Fenrit"}, {"Time", "1.000"}}),
         "a la vista guardada le falta el momento o la cámara."},
        {"time-words.png", grey_png(with_text(saved_texts(), "Time", "doce")),
         "el momento guardado («doce») no es un número."},
        {"time-comma.png", grey_png(with_text(saved_texts(), "Time", "12,500")),
         "el momento guardado («12,500») no es un número."},
        {"time-negative.png", grey_png(with_text(saved_texts(), "Time", "-1.000")),
         "el momento guardado («-1.000») está fuera de rango."},
        {"time-huge.png", grey_png(with_text(saved_texts(), "Time", "1e300")),
         "el momento guardado («1e300») está fuera de rango."},
        {"time-nan.png", grey_png(with_text(saved_texts(), "Time", "nan")),
         "el momento guardado («nan») está fuera de rango."},
        {"view-short.png", grey_png(with_text(saved_texts(), "View", "target 1 2")),
         "la cámara guardada («target 1 2») no se puede leer como números."},
        {"view-infinite.png",
         grey_png(
             with_text(saved_texts(), "View", "target 0 0 0 distance inf azimuth 0 elevation 0")),
         "la cámara guardada («target 0 0 0 distance inf azimuth 0 elevation 0») está fuera de "
         "rango."},
        {"view-at-target.png",
         grey_png(
             with_text(saved_texts(), "View", "target 0 0 0 distance 0 azimuth 0 elevation 0")),
         "está fuera de rango."},
        {"view-upside-down.png",
         grey_png(
             with_text(saved_texts(), "View", "target 0 0 0 distance 2 azimuth 0 elevation 4")),
         "está fuera de rango."},
        {"view-far.png",
         grey_png(
             with_text(saved_texts(), "View", "target 1e30 0 0 distance 2 azimuth 0 elevation 0")),
         "está fuera de rango."},
        {"old-camera-words.png",
         grey_png({{"Title", "Fractal Fenrit"},
                   {"Time", "1.000"},
                   {"Camera", "eye a b c target 0 0 0"}}),
         "la cámara guardada («eye a b c target 0 0 0») no se puede leer como números."},
        {"old-camera-on-target.png",
         grey_png({{"Title", "Fractal Fenrit"},
                   {"Time", "1.000"},
                   {"Camera", "eye 1 2 3 target 1 2 3"}}),
         "la cámara guardada («eye 1 2 3 target 1 2 3») está fuera de rango."},
        {"cut-in-image.png", damaged([](auto& png) { png.resize(chunk_at(png, "IDAT") + 20); }),
         "el archivo está incompleto: se corta antes del final de la imagen."},
        {"cut-after-signature.png", damaged([](auto& png) { png.resize(8); }),
         "el archivo está incompleto: se corta antes del final de la imagen."},
        {"no-end.png", without_chunk("IEND"),
         "el archivo está incompleto: se corta antes del final de la imagen."},
        {"length-past-end.png", damaged([](auto& png) { set_length(png, "IDAT", 1u << 20); }),
         "el archivo está incompleto: se corta antes del final de la imagen."},
        {"length-huge.png", damaged([](auto& png) { set_length(png, "IDAT", 0xfffffff0u); }),
         "el archivo está dañado: un bloque de la imagen no tiene forma de bloque PNG."},
        {"text-changed.png", damaged([](auto& png) { png[chunk_at(png, "tEXt") + 8 + 6] ^= 1; }),
         "el archivo está dañado: la suma de comprobación de un bloque no coincide."},
        {"image-changed.png", damaged([](auto& png) { png[chunk_at(png, "IDAT") + 10] ^= 0x40; }),
         "el archivo está dañado: la suma de comprobación de un bloque no coincide."},
        {"zero-width.png", grey_png(saved_texts(), 0, 2),
         "el archivo está dañado: la cabecera de la imagen no es válida."},
        {"no-header.png", without_chunk("IHDR"),
         "el archivo está dañado: la cabecera de la imagen no es válida."},
        {"no-image.png", without_chunk("IDAT"),
         "el archivo está dañado: no tiene datos de imagen."},
    };
    // Unpauses first, so the checks can see that a failed open did not pause the loop.
    loop().set_paused(false);
    const std::string title = window_.title;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window_.warnings.clear();
        const std::string path = write(c.name, c.bytes);
        controller_.open_view(path);
        ASSERT_EQ(window_.warnings.size(), 1u);
        // rfind from position 0 returning 0 means the warning starts with the prefix.
        EXPECT_EQ(window_.warnings[0].rfind("No se pudo abrir la vista de «" + path + "»: ", 0), 0u)
            << window_.warnings[0];
        EXPECT_NE(window_.warnings[0].find(c.reason), std::string::npos) << window_.warnings[0];
        EXPECT_EQ(loop().scene(), kKortiva);
        EXPECT_FALSE(loop().paused());
        EXPECT_FALSE(loop().moment().view.has_value());
        EXPECT_EQ(window_.title, title);
    }
}

TEST_F(ViewOpening, AFileThatCannotBeReadIsToldWithTheSystemsReason)
{
    const std::string folder = folder_.string();
    std::vector<std::pair<std::string, std::string>> cases{
        {(folder_ / "gone.png").string(), "no se puede leer el archivo: no existe."},
        {folder, "no se puede leer el archivo: es una carpeta."},
    };
    // Whoever may read anything cannot be refused.
    if (geteuid() != 0) {
        const std::string locked = write("locked.png", grey_png(saved_texts()));
        // Removing every permission makes reading fail for anyone who is not root.
        std::filesystem::permissions(locked, std::filesystem::perms::none);
        cases.emplace_back(locked, "no se puede leer el archivo: no hay permiso para leerlo.");
    }
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(path);
        window_.warnings.clear();
        controller_.open_view(path);
        ASSERT_EQ(window_.warnings.size(), 1u);
        EXPECT_EQ(window_.warnings[0], "No se pudo abrir la vista de «" + path + "»: " + reason);
        EXPECT_EQ(loop().scene(), kKortiva);
        EXPECT_FALSE(loop().paused());
    }
}

TEST_F(ViewOpening, TheMenusDialogOpensTheViewPausedThereAndCancellingChangesNothing)
{
    // With chosen empty, the dialog is cancelled: the dialog is shown and nothing else changes.
    controller_.choose(MenuCommand::kOpenView);
    EXPECT_EQ(window_.open_dialogs, 1);
    EXPECT_EQ(loop().scene(), kKortiva);
    EXPECT_FALSE(loop().paused());

    // Now the dialog answers with a file that holds the saved texts.
    window_.chosen = write("Fractal Fenrit 2026-12-14 09.05.03.png", grey_png(saved_texts()));
    controller_.choose(MenuCommand::kOpenView);
    EXPECT_TRUE(window_.warnings.empty());
    EXPECT_EQ(loop().scene(), kFenrit);
    EXPECT_EQ(window_.title, "Fractal Fenrit");
    EXPECT_TRUE(loop().paused());
    const FrameLoop::Moment moment = loop().moment();
    EXPECT_EQ(moment.seconds, 7.25);
    ASSERT_TRUE(moment.view.has_value());
    EXPECT_EQ(moment.view->distance, 2.0f);
    EXPECT_EQ(moment.view->azimuth, 0.5f);
    // Once paused, menu item 1 offers to continue.
    EXPECT_EQ(controller_.menu()[1].text, "Continuar");

    // Going on, the animation carries the camera on from there.
    controller_.choose(MenuCommand::kPause);
    EXPECT_FALSE(loop().paused());
}

TEST_F(ViewOpening, ControlCCopiesThePictureAtTheWindowsSizeAndSwitchesNothing)
{
    // Waits up to 20 s, polling every 5 ms, for the loop's first frame to have pixels, because
    // copying needs a drawn frame.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool drawn = false;
    while (!drawn && std::chrono::steady_clock::now() < give_up) {
        loop().with_front_frame([&](const fractals::Frame& f) { drawn = !f.pixels.empty(); });
        if (!drawn) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(drawn);
    // The fourth flag set with 'c' is Control-C: it copies the frame at the 48×32 window size.
    controller_.key_pressed({false, false, false, true, 'c'});
    EXPECT_EQ(loop().scene(), kKortiva);
    EXPECT_EQ(window_.clipboard.width, 48);
    EXPECT_EQ(window_.clipboard.height, 32);
    EXPECT_EQ(window_.clipboard.pixels.size(), 48u * 32u);
    EXPECT_TRUE(window_.warnings.empty());
    // A plain C is still any other key.
    controller_.key_pressed({false, false, false, false, 'c'});
    // Without that flag, 'c' acts like any other key and moves to the next scene.
    EXPECT_EQ(loop().scene(), kKortiva + 1);
}

// A 2×1 frame meant for a 4×2 window.
TEST(WindowPicture, AFrameDrawnSmallerIsScaledToTheWindowAndAFullOneCopied)
{
    fractals::Frame frame;
    frame.width = 2;
    frame.height = 1;
    frame.target_width = 4;
    frame.target_height = 2;
    frame.pixels = {0xff000000u, 0xff804020u};
    const fractals::WindowPicture scaled = fractals::at_window_size(frame);
    ASSERT_EQ(scaled.width, 4);
    ASSERT_EQ(scaled.height, 2);
    // Edges keep the frame's own pixels; between them, the colours blend.
    EXPECT_EQ(scaled.pixels[0], 0xff000000u);
    EXPECT_EQ(scaled.pixels[3], 0xff804020u);
    // The blend is a quarter of the way to the second pixel: 0x80, 0x40 and 0x20 each divided by 4
    // give 0x20, 0x10 and 0x08.
    EXPECT_EQ(scaled.pixels[1], 0xff201008u);
    // With only one source row, the second row repeats the first.
    EXPECT_EQ(scaled.pixels[4], scaled.pixels[0]);

    frame.target_width = 2;
    frame.target_height = 1;
    // When the frame already has the window's size, its pixels are copied unchanged.
    EXPECT_EQ(fractals::at_window_size(frame).pixels, frame.pixels);
}

}  // namespace
