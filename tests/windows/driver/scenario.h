#pragma once

#include <windows.h>

#include <string>

#include "checks.h"
#include "launcher_process.h"
#include "stub_records.h"

namespace rivaroz::wine_test {

// Where things are in the prefix for this run.
struct Setup {
    std::wstring launcher;         // a copy of RIVAROZ1.exe in a folder of its own
    std::wstring launcher_folder;  // where the bundled programs sit
    std::wstring stub;             // record_start_win32.exe
    std::wstring show_one_window;  // show_one_window.exe, beside the stub
    std::wstring records_folder;   // RIVAROZ_STUB_RECORDS
};

struct Scenario {
    Scenario(Checks& checks_in, const Setup& setup_in);

    // Twips to pixels through the display's logical resolution, as the
    // launcher must convert them.
    int px(int twips) const { return MulDiv(twips, dpi, 1440); }

    Checks& checks;
    const Setup& setup;
    StubRecords records;
    int dpi;
};

// The frame and place a window must have, from its description.
struct ExpectedWindow {
    const char* name;
    int left, top, width, height;  // the client area, twips
    bool caption;
    bool sizable;
    bool system_menu;
    bool min_box;
    bool max_box;
    bool in_task_bar;
};

inline constexpr ExpectedWindow kMainWindow{"Form1", 15,   630,   9510,  0,   true,
                                            false,   true, false, false, true};
inline constexpr ExpectedWindow kSplash{"Form3", 255,   1350,  9000,  3405, false,
                                        false,   false, false, false, false};
inline constexpr ExpectedWindow kFarewell{"Form4", 300,  1470, 8985, 3390, true,
                                          true,    true, true, true, true};
inline constexpr ExpectedWindow kHelp{"Form5", 1905, 1215,  5775,  3900, true,
                                      false,   true, false, false, true};
inline constexpr ExpectedWindow kAbout{"Form2", 1755,  75,    6000,  6960, false,
                                       false,   false, false, false, false};

// Client rectangle in pixels, frame styles and task-bar presence. (Wine
// answers WM_GETICON from other processes with nothing, so the icons are
// left to the screenshots.)
void check_window(Scenario& scenario, HWND window, const ExpectedWindow& expected);
// The window the user works in: the foreground window, or one owned by it.
bool is_foreground(HWND window);
// The control that has the keyboard focus in the launcher's thread.
HWND focus_in(const LauncherProcess& launcher);

void plant_stubs(const Setup& setup);
// Opens the About card through the menu; nullptr when it does not appear.
HWND open_about(const LauncherProcess& launcher);

void check_identity(Scenario& scenario);
void check_start_up(Scenario& scenario, LauncherProcess& launcher);
void check_splash_click(Scenario& scenario, LauncherProcess& launcher);
void check_launches(Scenario& scenario, LauncherProcess& launcher);
void check_failed_launch(Scenario& scenario, LauncherProcess& launcher);
void check_bundled_fractal(Scenario& scenario, LauncherProcess& launcher);
void check_help_window(Scenario& scenario, LauncherProcess& launcher);
void check_about_window(Scenario& scenario, LauncherProcess& launcher);
void check_exit_sequence(Scenario& scenario, LauncherProcess& launcher);
void check_closing_main_window(Scenario& scenario);
void check_farewell_window(Scenario& scenario);

}  // namespace rivaroz::wine_test
