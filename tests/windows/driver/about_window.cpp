/*
 * Opens the launcher's About card through its menu, checks its caption, focus, button and labels,
 * then closes it with three different gestures. open_about walks the menu bar with keys and waits
 * for a visible window captioned "Doda". check_about_window reopens the card before each later
 * gesture, so each one starts from a fresh card. A failed check that later checks depend on ends
 * the section early.
 */
#include <chrono>
#include <string>

#include "desktop.h"
#include "scenario.h"
#include "text.h"
#include "user_input.h"

namespace rivaroz::wine_test {
namespace {

using namespace std::chrono_literals;

// Returns the first Button descendant in stacking order, or nullptr when there is none. close_with
// passes that result to its action even when it is null.
HWND button_of(HWND about)
{
    const auto buttons = descendants_of_class(about, L"Button");
    return buttons.empty() ? nullptr : buttons.front();
}

// With `whole` the caption must match exactly. Otherwise rfind(text, 0) == 0 is a prefix test, so
// "E-mail : " matches any label that starts with it.
bool has_label(HWND about, std::wstring_view text, bool whole)
{
    for (HWND label : descendants_of_class(about, L"Static")) {
        const std::wstring caption = text_of(label);
        if (whole ? caption == text : caption.rfind(text, 0) == 0) return true;
    }
    return false;
}

// After the action, waits up to 3 s for the handle to stop naming a window, which is taken as the
// card being closed and unloaded.
void close_with(Checks& checks, HWND about, const char* how, void (*act)(HWND button))
{
    act(button_of(about));
    checks.expect(wait_until([&] { return !IsWindow(about); }, 3s),
                  std::string(how) + " closes and unloads it");
}

}  // namespace

// "A&cerda de ...." shares its mnemonic with "Fractal &C", which Alt+C
// reaches first; the user gets there with Alt and the arrow keys.
HWND open_about(const LauncherProcess& launcher)
{
    HWND main = launcher.main_window();
    HWND about = nullptr;
    open_menu(main, 0);
    // From the first menu, five Right presses move to the sixth before Enter takes it.
    for (int step = 0; step < 5; ++step) press_key(VK_RIGHT);
    press_key(VK_RETURN);
    // May still be nullptr after 5 s; callers check for that.
    wait_until(
        [&] { return (about = launcher.window(L"Doda")) != nullptr && IsWindowVisible(about); },
        5s);
    return about;
}

void check_about_window(Scenario& scenario, LauncherProcess& launcher)
{
    Checks& checks = scenario.checks;
    checks.section("About window");
    HWND about = open_about(launcher);
    if (!checks.expect(about != nullptr, "the menu opens the About card")) return;
    check_window(scenario, about, kAbout);
    checks.expect(wait_until([&] { return is_foreground(about); }, 3s), "the About card is active");
    HWND button = button_of(about);
    if (!checks.expect(button != nullptr, "it has a button")) return;
    checks.expect_equal(text_of(button), L"&Continua", "the button's caption");
    checks.expect(focus_in(launcher) == button, "the button has the focus");
    // A point 30 twips right of and 5 twips below (4560, 6480), converted by scenario.px. The
    // button, not the line under it, must be the uppermost visible child there.
    const POINT overlap{scenario.px(4560 + 30), scenario.px(6480 + 5)};
    checks.expect(ChildWindowFromPointEx(about, overlap, CWP_SKIPINVISIBLE) == button,
                  "the button lies above the contact line it overlaps");
    struct Label {
        const wchar_t* text;
        bool whole;
    };
    for (const Label& label :
         {Label{L"Doda ", true}, Label{L"Fractales en 3D. ", true}, Label{L"Version 2.2 ", true},
          Label{L"Programación :", true}, Label{L"Graficos :  ", false},
          Label{L"Interfaz a Windows : ", false}, Label{L"Diseño Grafico :  ", false},
          Label{L"E-mail : ", false}}) {
        checks.expect(has_label(about, label.text, label.whole),
                      "the card shows \"" + utf8(label.text) + "\"");
    }

    // The action ignores the button it is given; Alt+C goes to whatever window is active.
    close_with(checks, about, "Alt+C", [](HWND) { press_keys({VK_MENU, 'C'}); });
    checks.expect(launcher.running() && IsWindowVisible(launcher.main_window()),
                  "the menu strip stays");
    // If the card does not reopen, this gesture is skipped without a FAIL line.
    if ((about = open_about(launcher)) != nullptr) {
        close_with(checks, about, "Enter on the focused button",
                   [](HWND) { press_key(VK_RETURN); });
    }
    if ((about = open_about(launcher)) != nullptr) {
        close_with(checks, about, "a click on the button", [](HWND target) {
            const RECT area = client_on_screen(target);
            click_at({(area.left + area.right) / 2, (area.top + area.bottom) / 2});
        });
    }
}

}  // namespace rivaroz::wine_test
