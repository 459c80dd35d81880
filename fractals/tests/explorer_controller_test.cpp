// What input means in a fractal program, with a stand-in window and clock.
#include "explorer_controller.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "catalog.h"
#include "explorer_effects.h"

namespace {

using fractals::ExplorerController;
using fractals::MenuCommand;
using fractals::MenuItem;
using fractals::PointerButton;
using fractals::PointerButtons;
using fractals::testing::ExplorerEffect;
using fractals::testing::ExplorerGesture;

constexpr int kKortiva = 5;

// Keeps what the controller last did to its window in public fields for the tests to read. Dialogs
// answer with whatever a test put in choice. Opening a picture file fails each time with a fixed
// Spanish reason. post drops the task it is given, so nothing handed to it ever runs.
class FakeWindow : public fractals::ExplorerWindow {
public:
    void set_title(const std::string& text) override { title = text; }
    void show_menu(const std::vector<MenuItem>& items, double x, double y) override
    {
        menu = items;
        ++menus_shown;
        menu_at = {x, y};
    }
    bool full_screen() const override { return full; }
    void toggle_full_screen() override { full = !full; }
    // request_close defers to the controller's may_close, while close_now closes unconditionally;
    // it dereferences controller, which must be set first.
    void request_close() override { closed = controller->may_close(); }
    void close_now() override { closed = true; }
    void start_title_timer(int ms) override { timer_ms = ms; }
    void stop_title_timer() override { timer_ms = 0; }
    // A fixed local time makes the dated name proposed for saving come out the same on every run.
    fractals::LocalTime local_time() const override { return {2026, 12, 14, 9, 5, 3}; }
    std::optional<fractals::ChosenPicture> ask_where_to_save(
        const fractals::SaveOffer& offered) override
    {
        offer = offered;
        return choice;
    }
    std::variant<std::unique_ptr<fractals::PictureTarget>, std::string> open_picture_file(
        const std::string& path, fractals::PictureFormat format,
        const fractals::PictureTexts&) override
    {
        opened_path = path;
        opened_format = format;
        // Refusing here sends the save test down the failure path, and this text ends up in the
        // warning.
        return std::string("no hay permiso para escribir en esa carpeta.");
    }
    void show_warning(const std::string& box_title, const std::string& text) override
    {
        warning_title = box_title;
        warning = text;
    }
    fractals::LeaveAnswer ask_leave_while_saving(const std::string&) override
    {
        return fractals::LeaveAnswer::kStay;
    }
    void post(std::function<void()>) override {}

    // Set only after the controller exists, because the controller is built with the window.
    // window_ = {} clears it, so tests must set it again.
    ExplorerController* controller = nullptr;
    std::string title;
    std::vector<MenuItem> menu;
    int menus_shown = 0;
    std::pair<double, double> menu_at;
    bool full = false;
    bool closed = false;
    int timer_ms = 0;
    std::optional<fractals::ChosenPicture> choice;
    fractals::SaveOffer offer;
    std::string opened_path;
    fractals::PictureFormat opened_format = fractals::PictureFormat::kPng;
    std::string warning_title, warning;
};

class Explorer : public testing::Test {
protected:
    // Builds a controller over window_ that lets the camera go four seconds after a gesture. Time
    // comes from now_ms_, a clock that moves only when a test stores into it.
    Explorer()
    {
        fractals::FrameLoopTiming timing;
        timing.let_go_after = std::chrono::seconds(4);
        // The clock counts from steady_clock's epoch, so now_ms_ = 3999 reads as 3.999 s after the
        // start.
        timing.clock = [this] {
            return std::chrono::steady_clock::time_point{} +
                   std::chrono::milliseconds(now_ms_.load());
        };
        controller_ = std::make_unique<ExplorerController>(
            window_, kKortiva, [] {}, timing);
        window_.controller = controller_.get();
        // Gives the view a 64 × 48 size; the wheel notch at (32, 24) used below is its middle.
        controller_->resized(64, 48);
    }

    fractals::OrbitView view() { return fractals::testing::camera_of(*controller_->loop()); }
    bool held() { return controller_->loop()->camera_held(); }
    // Moves in two steps of half the distance, so the controller sees motion between press and
    // release. With distance 40, x goes 20, 40, 60.
    void drag(PointerButton button, PointerButtons buttons, double distance)
    {
        controller_->button_pressed(button, 20, 20);
        controller_->pointer_moved(20 + distance / 2, 20, buttons);
        controller_->pointer_moved(20 + distance, 20, buttons);
        controller_->button_released(button, 20 + distance, 20);
    }
    // Opens the menu with a right click that does not move, as a user would, then picks the
    // command.
    void choose_from_menu(MenuCommand command)
    {
        controller_->button_pressed(PointerButton::kRight, 30, 30);
        controller_->button_released(PointerButton::kRight, 30, 30);
        controller_->choose(command);
    }
    void perform(ExplorerGesture gesture);

    std::atomic<long long> now_ms_{0};
    FakeWindow window_;
    std::unique_ptr<ExplorerController> controller_;
};

// Key flags are set one at a time for Esc, Shift alone and auto-repeat, as the gestures pair them;
// {} is a plain letter key. Only the Shift drag sets the third button flag.
void Explorer::perform(ExplorerGesture gesture)
{
    switch (gesture) {
    case ExplorerGesture::kLetterKey: controller_->key_pressed({}); break;
    case ExplorerGesture::kHeldLetterKey: controller_->key_pressed({false, false, true}); break;
    case ExplorerGesture::kShiftAlone: controller_->key_pressed({false, true, false}); break;
    case ExplorerGesture::kEscape: controller_->key_pressed({true, false, false}); break;
    case ExplorerGesture::kLeftDrag: drag(PointerButton::kLeft, {true, false, false}, 40); break;
    case ExplorerGesture::kShiftLeftDrag:
        drag(PointerButton::kLeft, {true, false, true}, 40);
        break;
    case ExplorerGesture::kRightDrag: drag(PointerButton::kRight, {false, true, false}, 40); break;
    case ExplorerGesture::kRightClick:
        controller_->button_pressed(PointerButton::kRight, 20, 20);
        controller_->button_released(PointerButton::kRight, 20, 20);
        break;
    // The second click arrives as a double-click event and then a release with no press of its
    // own.
    case ExplorerGesture::kLeftDoubleClick:
        controller_->button_pressed(PointerButton::kLeft, 20, 20);
        controller_->button_released(PointerButton::kLeft, 20, 20);
        controller_->double_clicked(PointerButton::kLeft);
        controller_->button_released(PointerButton::kLeft, 20, 20);
        break;
    // One notch away from the user, at the middle of the 64 × 48 view.
    case ExplorerGesture::kWheelAway: controller_->wheel(1, 32, 24); break;
    case ExplorerGesture::kMenuPause: choose_from_menu(MenuCommand::kPause); break;
    case ExplorerGesture::kMenuNextFractal: choose_from_menu(MenuCommand::kNextFractal); break;
    }
}

// Each case puts back the scene, view and pause, and clears the window's record, so no effect
// carries into the next case.
TEST_F(Explorer, EachGestureHasItsEffect)
{
    for (const auto& c : fractals::testing::kExplorerCases) {
        SCOPED_TRACE(c.what);
        controller_->loop()->set_scene(kKortiva);
        controller_->loop()->reset_view();
        controller_->loop()->set_paused(false);
        // Assigning keeps the same object the controller writes to, but wipes controller and
        // title, hence the two lines after it.
        window_ = {};
        window_.controller = controller_.get();
        window_.title = "Fractal Kortiva";
        fractals::testing::ExplorerObserved seen;
        seen.before = view();

        perform(c.gesture);

        seen.after = view();
        seen.title = window_.title;
        seen.scene = controller_->scene();
        seen.closed = window_.closed;
        seen.full_screen = window_.full;
        seen.menu_shown = window_.menus_shown > 0;
        seen.paused = controller_->loop()->paused();
        seen.camera_held = held();
        fractals::testing::expect_effect(c.effect, seen);
        // The menu has nine entries counting the separator; entry 1 is the pause item, which must
        // now offer to continue.
        if (c.effect == ExplorerEffect::kPauses) {
            ASSERT_EQ(window_.menu.size(), 9u);
            EXPECT_EQ(controller_->menu()[1].text, "Continuar");
        }
    }
}

// The slop is the window's own points: a screen scaled by two doubles it.
TEST_F(Explorer, ARightPressMovingNoMoreThanTheSlopIsAClick)
{
    // The slop is four window points times the pixel ratio. At ratio 1, moving 4 is a click and 5
    // a drag; at ratio 2, 8 is a click and 9 a drag. The menu opens where the button was let go.
    const struct {
        double ratio, moved;
        bool menu;
    } cases[] = {{1, 4, true}, {1, 5, false}, {2, 8, true}, {2, 9, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moved);
        controller_->set_pixel_ratio(c.ratio);
        window_.menus_shown = 0;
        controller_->button_pressed(PointerButton::kRight, 10, 10);
        controller_->pointer_moved(10 + c.moved, 10, {false, true, false});
        controller_->button_released(PointerButton::kRight, 10 + c.moved, 10);
        EXPECT_EQ(window_.menus_shown, c.menu ? 1 : 0);
        if (c.menu) {
            EXPECT_EQ(window_.menu_at, (std::pair<double, double>{10 + c.moved, 10}));
        }
    }
}

TEST_F(Explorer, TheMenuListsItsItemsInSpanishAndTheirState)
{
    std::vector<std::string> texts;
    for (const MenuItem& item : controller_->menu())
        texts.push_back(item.separator ? "-" : item.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Siguiente fractal\tCualquier tecla", "Pausa",
                                               "Pantalla completa\tDoble clic", "Restablecer vista",
                                               "Guardar imagen…", "Abrir vista…",
                                               "Copiar imagen\tCtrl+C", "-", "Salir\tEsc"}));
    // The checked mark on entry 2 is read from the window each time the menu is built, not stored.
    window_.full = true;
    EXPECT_TRUE(controller_->menu()[2].checked);
    // A camera held by a gesture is a still picture too: the item lets it go.
    perform(ExplorerGesture::kLeftDrag);
    EXPECT_EQ(controller_->menu()[1].text, "Continuar");
    controller_->choose(MenuCommand::kPause);
    EXPECT_FALSE(held());
    EXPECT_EQ(controller_->menu()[1].text, "Pausa");
}

// The hold ends after its time without a gesture, on the loop's clock.
TEST_F(Explorer, TheCameraIsLetGoFourSecondsAfterTheLastGesture)
{
    // A drag at 0 holds the camera until past 4000; a second drag at 3999 moves that to past 7999.
    // So 7998 is still held and 8000 is not.
    perform(ExplorerGesture::kLeftDrag);
    now_ms_ = 3999;
    EXPECT_TRUE(held());
    perform(ExplorerGesture::kLeftDrag);
    now_ms_ = 7998;
    EXPECT_TRUE(held());
    now_ms_ = 8000;
    EXPECT_FALSE(held());
}

TEST_F(Explorer, TheZoomLimitShowsInTheTitleForAMoment)
{
    // The loop stops at the first notch that starts the title timer. The 300 notches only bound it
    // in case the limit never comes.
    controller_->key_pressed({});  // Nubrel, which the wheel can take to the limit
    for (int notch = 0; notch < 300 && window_.timer_ms == 0; ++notch)
        controller_->wheel(1, 32, 24);
    EXPECT_EQ(window_.title, "Fractal Nubrel — límite de acercamiento");
    EXPECT_EQ(window_.timer_ms, 1500);
    // Running out the timer puts back the plain title and stops the timer.
    controller_->title_timer_elapsed();
    EXPECT_EQ(window_.title, "Fractal Nubrel");
    EXPECT_EQ(window_.timer_ms, 0);
}

// The sizes a user is offered, not the smaller ones a sanitizer run sets.
class RealPictureSizes {
public:
    // Removes the variable while the object lives and restores any earlier value on destruction.
    // If none was set, it stays unset. Copying is deleted so the restore happens once.
    RealPictureSizes()
    {
        if (const char* sizes = std::getenv("RIVAROZ_PICTURE_SIZES")) saved_ = sizes;
        unsetenv("RIVAROZ_PICTURE_SIZES");
    }
    ~RealPictureSizes()
    {
        if (saved_) setenv("RIVAROZ_PICTURE_SIZES", saved_->c_str(), 1);
    }
    RealPictureSizes(const RealPictureSizes&) = delete;
    RealPictureSizes& operator=(const RealPictureSizes&) = delete;

private:
    std::optional<std::string> saved_;
};

TEST_F(Explorer, SavingOffersTheDatedNameAndTellsWhyItFailed)
{
    const RealPictureSizes real_sizes;
    // The file can't be opened, so the controller must warn under the scene's title and end the
    // save. With no save still running, may_close is true.
    window_.choice = fractals::ChosenPicture{"/fotos/kortiva.jpg", 1};
    controller_->choose(MenuCommand::kSavePicture);
    EXPECT_EQ(window_.offer.proposed_name, "Fractal Kortiva 2026-12-14 09.05.03.png");
    ASSERT_EQ(window_.offer.file_types.size(), 4u);
    EXPECT_EQ(window_.offer.file_types[1], "PNG, 1920 × 1080 (*.png)");
    EXPECT_EQ(window_.opened_path, "/fotos/kortiva.jpg");
    EXPECT_EQ(window_.opened_format, fractals::PictureFormat::kJpeg);
    EXPECT_EQ(window_.warning_title, "Fractal Kortiva");
    EXPECT_EQ(window_.warning,
              "No se pudo guardar la imagen /fotos/kortiva.jpg: no hay permiso "
              "para escribir en esa carpeta.");
    EXPECT_FALSE(controller_->saving());
    EXPECT_TRUE(controller_->may_close());
}

}  // namespace
