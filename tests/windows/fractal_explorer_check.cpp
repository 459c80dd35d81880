// Drives a fractal program with the mouse as a user would: the context menu
// pauses the picture, a left drag turns it, the wheel zooms, and the picture
// stays paused when the camera is let go; a double click fills the monitor
// and another puts the window back; "Continuar" sets it moving, Esc ends it.
// Then the explorer's table of gestures (explorer_cases.h), each made on a
// fresh Fractal Kortiva and judged by the table's own rules.
// The program logs its frames (RIVAROZ_FRAME_LOG): the checks wait for the
// still picture it logs as finished, not for two equal looks.
//
//   fractal_explorer_check <doda0.exe> <doda6.exe> [folder]
// The pictures compared are written to the folder as BMPs when one is given.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "driver/checks.h"
#include "driver/context_menu.h"
#include "driver/desktop.h"
#include "driver/explorer_gestures.h"
#include "driver/frame_log.h"
#include "driver/launcher_process.h"
#include "driver/mouse_input.h"
#include "driver/screen_picture.h"
#include "driver/text.h"
#include "driver/user_input.h"
#include "catalog.h"
#include "explorer_judge.h"

namespace {

using namespace rivaroz::wine_test;
using namespace std::chrono_literals;
using fractals::next_scene;
using fractals::scene_info;
using fractals::testing::effect_failures;
using fractals::testing::effect_name;
using fractals::testing::ExplorerCase;
using fractals::testing::ExplorerEffect;
using fractals::testing::ExplorerObserved;
using fractals::testing::kExplorerCases;
using fractals::testing::LoggedFrame;
using fractals::testing::observe_frame;
using fractals::testing::read_frame_line;

// A change of the picture is a change of this many pixels at least; the
// wheel and a drag move most of the picture.
constexpr long long kChanged = 1000;
// A moving picture is looked at this often.
constexpr auto kLookEvery = 500ms;
// How long a paused picture may take to reach its last refinement on a
// loaded machine: a bound, the wait ends with the line logged.
constexpr auto kSettleTimeout = 60s;
// Looks this far apart that agree show the frame the program last handed to
// its window.
constexpr auto kPaintedWithin = 100ms;
// How long after the last gesture the animation takes the camera on: the
// program's own four seconds shortened for the test (RIVAROZ_LET_GO_MS).
constexpr auto kLetGo = 1000ms;

class Explorer {
public:
    Explorer(HWND window, std::wstring folder, FrameLog& frames)
        : window_(window), folder_(std::move(folder)), frames_(frames)
    {}

    HWND window() const { return window_; }

    POINT centre() const
    {
        const RECT client = client_on_screen(window_);
        return {(client.left + client.right) / 2, (client.top + client.bottom) / 2};
    }

    ScreenPicture look(const char* name) const
    {
        ScreenPicture picture = capture_screen(client_on_screen(window_));
        if (!folder_.empty()) {
            const std::string narrow(name);
            save_bmp(picture,
                     folder_ + L"\\" + std::wstring(narrow.begin(), narrow.end()) + L".bmp");
        }
        return picture;
    }

    // Marks the frame log: what is logged from here on follows the gesture.
    void mark_frames() { mark_ = frames_.mark(); }
    std::size_t frames_since_gesture() const { return frames_.mark() - mark_; }

    // The picture once the program logs it finished after the last gesture;
    // false when it does not.
    bool wait_finished(const char* name, ScreenPicture& still) const
    {
        if (!wait_until([&] { return frames_.logged_since(mark_, "finished"); }, kSettleTimeout))
            return false;
        // The line is written as the frame is handed to the window, which
        // paints it a moment later; nothing is drawn after it.
        ScreenPicture last = look(name);
        return wait_until(
            [&] {
                pause_for(kPaintedWithin);
                ScreenPicture next = look(name);
                const bool same = pixels_differing(last, next) == 0;
                last = std::move(next);
                if (same) still = last;
                return same;
            },
            5s);
    }

    // Whether the picture changes by itself within a while; `moved` is by how
    // much it had changed when the waiting ended.
    bool wait_moving(const char* name, long long& moved) const
    {
        const ScreenPicture from = look(name);
        return wait_until(
            [&] {
                pause_for(kLookEvery);
                moved = pixels_differing(from, look(name));
                return moved >= kChanged;
            },
            20s);
    }

    // Takes the context menu's second item, "Pausa" or "Continuar".
    bool choose_second_item() const { return choose_second_menu_item(window_, centre()); }

private:
    HWND window_;
    std::wstring folder_;
    FrameLog& frames_;
    std::size_t mark_ = 0;
};

bool same_rect(const RECT& a, const RECT& b)
{
    return EqualRect(&a, &b) != FALSE;
}

RECT monitor_of(HWND window)
{
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    return monitor.rcMonitor;
}

std::string describe(const RECT& rect)
{
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + " " +
           std::to_string(rect.right - rect.left) + "x" + std::to_string(rect.bottom - rect.top);
}

RECT window_rect(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

std::string changed(long long pixels)
{
    return std::to_string(pixels) + " pixels changed";
}

// Pausa, then a drag and the wheel, each leaving a still picture of its own;
// returns the last one.
ScreenPicture check_gestures_while_paused(Checks& checks, Explorer& explorer)
{
    // Black until the first frame comes.
    const bool drawn = wait_until(
        [&] {
            const ScreenPicture first = explorer.look("first");
            return !first.pixels.empty() && black_pixels(first) < first.width * first.height / 100;
        },
        20s);
    checks.expect(drawn, "the fractal is drawn");
    // The details are worked out after the waiting: the order in which
    // arguments are worked out is not fixed.
    long long moved = 0;
    const bool moving = explorer.wait_moving("moving", moved);
    checks.expect(moving, "the fractal moves by itself", changed(moved));
    // Each mark is taken before the gesture: its last event may bring the
    // finished picture before the gesture is over (a let-go changes nothing).
    explorer.mark_frames();
    if (!checks.expect(explorer.choose_second_item(),
                       "a right click opens the menu, \"Pausa\" closes it"))
        return {};
    ScreenPicture paused;
    checks.expect(explorer.wait_finished("paused", paused), "Pausa holds the picture still");

    const POINT centre = explorer.centre();
    explorer.mark_frames();
    drag(centre, {centre.x + 100, centre.y + 20}, 5);
    ScreenPicture dragged;
    bool settled = explorer.wait_finished("dragged", dragged);
    const long long turned = pixels_differing(paused, dragged);
    checks.expect(settled && turned >= kChanged, "a left drag turns the fractal", changed(turned));

    explorer.mark_frames();
    turn_wheel(centre, 1);
    ScreenPicture zoomed;
    settled = explorer.wait_finished("zoomed", zoomed);
    const long long zoom = pixels_differing(dragged, zoomed);
    checks.expect(settled && zoom >= kChanged, "the wheel zooms", changed(zoom));
    explorer.mark_frames();
    turn_wheel(centre, 1);
    turn_wheel(centre, 1);
    const auto last_gesture = std::chrono::steady_clock::now();
    ScreenPicture closer;
    settled = explorer.wait_finished("closer", closer);
    const long long further = pixels_differing(zoomed, closer);
    checks.expect(settled && further >= kChanged, "two more notches zoom further",
                  changed(further));
    // Towards the bulb under the cursor: it covers more of the window each time.
    const long long lit[] = {lit_pixels(dragged), lit_pixels(zoomed), lit_pixels(closer)};
    checks.expect(lit[0] < lit[1] && lit[1] < lit[2], "the fractal grows as the wheel zooms in",
                  "lit pixels " + std::to_string(lit[0]) + ", " + std::to_string(lit[1]) + ", " +
                      std::to_string(lit[2]));

    // The camera is let go a while after the last gesture; a paused picture
    // must not move on then: no frame drawn since it was finished, and the
    // same pixels. The hold is the program's own timer, not the machine's
    // speed.
    explorer.mark_frames();
    pause_for(std::chrono::duration_cast<std::chrono::milliseconds>(
        last_gesture + kLetGo + 1s - std::chrono::steady_clock::now()));
    const std::size_t redrawn = explorer.frames_since_gesture();
    const ScreenPicture let_go = explorer.look("let_go");
    const long long moved_on = pixels_differing(closer, let_go);
    checks.expect(redrawn == 0 && moved_on == 0,
                  "the paused picture stays still when the camera is let go",
                  std::to_string(redrawn) + " frames drawn, " + changed(moved_on));
    return let_go;
}

// `before` is the window's picture, paused and refined to the last.
void check_full_screen(Checks& checks, Explorer& explorer, const ScreenPicture& before)
{
    const HWND window = explorer.window();
    const RECT former = window_rect(window);
    const RECT former_client = client_on_screen(window);
    const RECT screen = monitor_of(window);
    explorer.mark_frames();
    double_click_at(explorer.centre());
    const bool filled = wait_until([&] { return same_rect(window_rect(window), screen); }, 5s);
    checks.expect(filled, "a double click fills the monitor",
                  describe(window_rect(window)) + " for " + describe(screen));
    ScreenPicture full;
    if (!explorer.wait_finished("full", full)) full = explorer.look("full");
    checks.expect(full.width == screen.right - screen.left &&
                      full.height == screen.bottom - screen.top &&
                      black_pixels(full) < full.width * full.height / 100,
                  "the picture fills the screen",
                  std::to_string(full.width) + "x" + std::to_string(full.height) + ", " +
                      std::to_string(black_pixels(full)) + " black pixels");

    explorer.mark_frames();
    double_click_at(explorer.centre());
    const bool put_back = wait_until([&] { return same_rect(window_rect(window), former); }, 5s);
    checks.expect(put_back, "a second double click puts the window back",
                  describe(window_rect(window)) + " for " + describe(former));
    // The frame comes back too, not only the place.
    const RECT client = client_on_screen(window);
    checks.expect(same_rect(client, former_client), "and its client area is as before",
                  describe(client) + " for " + describe(former_client));
    // Drawn anew at the same size, it comes back to the same pixels once
    // finished; a double click must not turn the camera.
    ScreenPicture back;
    long long turned = -1;
    const bool same = explorer.wait_finished("back", back) &&
                      wait_until(
                          [&] {
                              turned = pixels_differing(before, explorer.look("back"));
                              return turned == 0;
                          },
                          5s);
    checks.expect(same, "the paused picture comes back as it was", changed(turned));
}

// What there is of a program whose window did not show.
std::string shown_instead(const LauncherProcess& program)
{
    if (!program.running()) return "it ended with status " + std::to_string(program.exit_code());
    std::string windows = "its windows:";
    for (HWND window : windows_of(program.pid())) {
        windows += " \"" + utf8(text_of(window)) + "\"" +
                   (IsWindowVisible(window) ? " (visible)" : " (hidden)");
    }
    return windows;
}

// Whether what `effect`, made on scene `from`, shows is there yet; a
// gesture with no effect has had a frame of that scene drawn after it.
bool settled(ExplorerEffect effect, int from, const LauncherProcess& fractal, HWND window,
             FrameLog& frames, std::size_t mark)
{
    const auto showing = [&](int scene) {
        return utf8(text_of(window)) == scene_info(scene).title &&
               frames.last_frame().find(" scene " + std::to_string(scene) + " ") !=
                   std::string::npos;
    };
    switch (effect) {
    case ExplorerEffect::kNextFractal: return showing(next_scene(from));
    case ExplorerEffect::kCloses: return !fractal.running();
    case ExplorerEffect::kFullScreen: return same_rect(window_rect(window), monitor_of(window));
    case ExplorerEffect::kMenuOpens: return context_menu_shown(window);
    case ExplorerEffect::kOrbits:
    case ExplorerEffect::kPans:
    case ExplorerEffect::kZooms:
    case ExplorerEffect::kPauses:
        return frames.logged_since(mark, "still") || frames.logged_since(mark, "finished");
    default: return frames.mark() > mark && showing(from);
    }
}

// One case of the table on a fresh program: empty when the gesture had its
// effect and nothing else, otherwise what differed.
std::string try_case(const ExplorerCase& c, const std::wstring& program)
{
    FrameLog frames(L"fractal_explorer_cases.log");
    LauncherProcess fractal(program);
    HWND window = nullptr;
    const bool shown = wait_until(
        [&] {
            window = fractal.window(L"Fractal Kortiva");
            return window != nullptr && IsWindowVisible(window) && GetForegroundWindow() == window;
        },
        20s);
    if (!shown || !wait_until([&] { return frames.count_since(0, "moving") >= 2; }, kSettleTimeout))
        return "no moving picture of Fractal Kortiva in front";
    const std::size_t mark = frames.mark();
    const int from = make_gesture(c.gesture, window, frames);
    if (from < 0) return "the gesture could not be made";
    wait_until([&] { return settled(c.effect, from, fractal, window, frames, mark); }, 30s);

    ExplorerObserved seen;
    const std::optional<LoggedFrame> last = read_frame_line(frames.last_frame());
    if (!last) return "no frame logged";
    observe_frame(*last, seen);
    seen.closed = !fractal.running();
    if (!seen.closed) {
        seen.title = utf8(text_of(window));
        seen.full_screen = same_rect(window_rect(window), monitor_of(window));
        seen.menu_shown = context_menu_shown(window);
        if (seen.menu_shown) press_key(VK_ESCAPE);
    }
    std::string failures;
    for (const std::string& failure : effect_failures(c.effect, seen, from))
        failures += failure + "; ";
    return failures.empty() ? failures : failures + frames.last_frame();
}

void check_explorer_table(Checks& checks, const std::wstring& program)
{
    checks.section("the explorer's table of gestures, each on a fresh Fractal Kortiva");
    // A camera taken by a gesture stays held until the case is judged.
    SetEnvironmentVariableW(L"RIVAROZ_LET_GO_MS", L"600000");
    // Wine takes back a key sent as input when the X server tells of other
    // input, and now and then a key of a menu goes astray: a case is made
    // again on a fresh program before it counts as failed. A rule broken
    // fails every time.
    constexpr int kAttempts = 3;
    for (const ExplorerCase& c : kExplorerCases) {
        std::string failures;
        int attempt = 1;
        for (; attempt <= kAttempts; ++attempt) {
            const std::string failed = try_case(c, program);
            if (failed.empty()) break;
            failures += "attempt " + std::to_string(attempt) + ": " + failed + "\n     ";
        }
        if (attempt > 1 && attempt <= kAttempts)
            std::printf("     made again after %s", failures.c_str());
        checks.expect(attempt <= kAttempts,
                      std::string(c.what) + ": " + std::string(effect_name(c.effect)), failures);
    }
}

int run(const std::wstring& program, const std::wstring& kortiva, const std::wstring& folder)
{
    Checks checks;
    checks.section("a fractal program driven with the mouse");
    FrameLog frames(L"fractal_explorer_frames.log");
    SetEnvironmentVariableW(L"RIVAROZ_LET_GO_MS",
                            std::to_wstring(std::chrono::milliseconds(kLetGo).count()).c_str());
    LauncherProcess fractal(program);
    if (!checks.expect(fractal.started(), "the program starts")) return 1;
    HWND window = nullptr;
    const bool shown = wait_until(
        [&] {
            return (window = fractal.window(L"Fractal Ulbo")) != nullptr && IsWindowVisible(window);
        },
        20s);
    if (!checks.expect(shown, "its window \"Fractal Ulbo\" shows", shown_instead(fractal)))
        return 1;
    checks.expect(wait_until([&] { return GetForegroundWindow() == window; }, 5s),
                  "it has the focus");
    Explorer explorer(window, folder, frames);

    const ScreenPicture paused = check_gestures_while_paused(checks, explorer);
    check_full_screen(checks, explorer, paused);
    if (checks.expect(explorer.choose_second_item(),
                      "the menu opens again, \"Continuar\" closes it")) {
        long long moved = 0;
        const bool moving = explorer.wait_moving("moving_again", moved);
        checks.expect(moving, "\"Continuar\" sets it moving again", changed(moved));
    }

    press_key(VK_ESCAPE);
    checks.expect(fractal.wait_for_exit(5s) && fractal.exit_code() == 0,
                  "Esc ends it with status 0");

    check_explorer_table(checks, kortiva);

    std::printf("\n%d of %d checks failed\n", checks.failures(), checks.total());
    return checks.failures() == 0 ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    // Screen pixels, as the fractal program, which is DPI aware, sees them.
    SetProcessDPIAware();
    if (argc != 3 && argc != 4) {
        std::printf(
            "usage: fractal_explorer_check <doda0.exe> <doda6.exe> [folder for the pictures]\n");
        return 2;
    }
    return run(argv[1], argv[2], argc == 4 ? argv[3] : L"");
}
