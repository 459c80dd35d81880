/*
 * Checks the launcher's help window, which Alt+A opens from the menu strip. The window holds a
 * topic combo box, and a pick in it shows one of five stacked panels. HelpWindow gathers the
 * window, its first ComboBox and its RivarozFrame panels. The checks drive it with real keys and
 * clicks, then read its state back through messages and visibility. input_taken is the barrier
 * that lets a check claim that nothing changed. check_selector_cases replays the shared selector
 * table from the same starting state for each case. The run ends by closing the window and
 * reopening it, to see that it starts afresh.
 */
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "desktop.h"
#include "tests/common/selector_cases.h"
#include "scenario.h"
#include "text.h"
#include "user_input.h"

namespace rivaroz::wine_test {
namespace {

using namespace std::chrono_literals;
using rivaroz::testing::kSelectorCases;
using rivaroz::testing::SelectorCase;
using rivaroz::testing::SelectorGesture;

// kTopics[i] is shown by the panel kPanels[i + 1], because the blank panel at index 0 belongs to
// no topic. For example, "Como salir" (topic 3) maps to "Como Salir" (panel 4).
const std::vector<std::wstring> kTopics = {L"Menu", L"Como entrar a los fractales",
                                           L"Dentro de los fractales", L"Como salir"};
// The blank panel has no caption; the others are named by theirs.
const std::vector<std::wstring> kPanels = {L"", L"Menu", L"Como entrar", L"Dentro de...",
                                           L"Como Salir"};

struct HelpWindow {
    HWND window = nullptr;
    HWND combo = nullptr;
    std::vector<HWND> panels;
};

// When the help window is not found, this returns a null combo and no panels. The first ComboBox
// descendant is taken as the selector.
HelpWindow find_help(const LauncherProcess& launcher)
{
    HelpWindow help;
    help.window = launcher.window(L"DODA");
    if (help.window == nullptr) return help;
    const auto combos = descendants_of_class(help.window, L"ComboBox");
    if (!combos.empty()) help.combo = combos.front();
    help.panels = descendants_of_class(help.window, L"RivarozFrame");
    return help;
}

// The captions of the visible panels, in stacking order.
std::wstring visible_panels(const HelpWindow& help)
{
    std::wstring shown;
    for (HWND panel : help.panels) {
        if (IsWindowVisible(panel)) shown += L"[" + text_of(panel) + L"]";
    }
    return shown;
}

// The caption of the panel the user sees: the uppermost at the centre of the
// panels' rectangle.
std::wstring panel_on_top(Scenario& scenario, const HelpWindow& help)
{
    const POINT centre{scenario.px(240 + 5295 / 2), scenario.px(1440 + 2175 / 2)};
    // ChildWindowFromPointEx reports the help window itself when no visible child covers the
    // point, which is shown as "(none)". A blank panel on top gives its empty caption.
    HWND top = ChildWindowFromPointEx(help.window, centre, CWP_SKIPINVISIBLE);
    return top == nullptr || top == help.window ? L"(none)" : text_of(top);
}

std::vector<std::wstring> list_entries(HWND combo)
{
    std::vector<std::wstring> entries;
    const auto count = static_cast<int>(ask(combo, CB_GETCOUNT));
    for (int row = 0; row < count; ++row) {
        wchar_t entry[256] = {};
        ask(combo, CB_GETLBTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(entry));
        entries.emplace_back(entry);
    }
    return entries;
}

HWND open_list(const LauncherProcess& launcher)
{
    press_key(VK_F4);
    HWND list = nullptr;
    wait_until(
        [&] {
            // Keeps the last ComboLBox among the process's visible windows. A null result after
            // three seconds means F4 opened no list.
            for (HWND window : visible_windows_of(launcher.pid())) {
                if (class_of(window) == L"ComboLBox") list = window;
            }
            return list != nullptr;
        },
        3s);
    return list;
}

void retype(std::wstring_view text)
{
    // Replaces the whole box text. End and then Shift+Home select everything, the typing
    // overwrites it, and Return ends the entry.
    press_key(VK_END);
    press_keys({VK_SHIFT, VK_HOME});
    type_text(text);
    press_key(VK_RETURN);
}

// Waits until the help window has taken every key and click sent so far, so
// that a check that nothing changed looks after the change would have come:
// End then Home move the box's caret, which the window's thread does only
// after the input sent before them.
bool input_taken(const HelpWindow& help)
{
    const auto caret_at = [&](std::size_t where) {
        // CB_GETEDITSEL packs the selection's start in the low word and its end in the high word.
        // When both equal `where`, there is a bare caret at that spot: for example, 10 and 10
        // after End in "Como salir".
        const auto selection = static_cast<DWORD>(ask(help.combo, CB_GETEDITSEL));
        return LOWORD(selection) == where && HIWORD(selection) == where;
    };
    press_key(VK_END);
    if (!wait_until([&] { return caret_at(text_of(help.combo).size()); }, 5s)) return false;
    press_key(VK_HOME);
    return wait_until([&] { return caret_at(0); }, 5s);
}

bool shows_only(const HelpWindow& help, const std::wstring& panel)
{
    // Succeeds only when exactly one panel is visible and it is this one. A pick that leaves
    // others showing waits out the three seconds and fails.
    return wait_until([&] { return visible_panels(help) == L"[" + panel + L"]"; }, 3s);
}

bool list_is_open(HWND combo)
{
    return ask(combo, CB_GETDROPPEDSTATE) != FALSE;
}

void roll_wheel_over(HWND window, int delta)
{
    const RECT area = client_on_screen(window);
    SetCursorPos((area.left + area.right) / 2, (area.top + area.bottom) / 2);
    INPUT wheel{};
    wheel.type = INPUT_MOUSE;
    wheel.mi.dwFlags = MOUSEEVENTF_WHEEL;
    // A negative delta such as -WHEEL_DELTA is passed as its two's-complement DWORD, which
    // SendInput reads as a turn toward the user.
    wheel.mi.mouseData = static_cast<DWORD>(delta);
    SendInput(1, &wheel, sizeof wheel);
}

// The row's centre in the open list, on screen.
POINT row_in_list(HWND list, int row)
{
    const RECT area = client_on_screen(list);
    const auto height = static_cast<int>(ask(list, LB_GETITEMHEIGHT));
    const auto top = static_cast<int>(ask(list, LB_GETTOPINDEX));
    // Takes the row's offset from the top visible row, multiplies it by the item height and adds
    // half a height. With height 16 and top row 0, row 1 lies 24 pixels below the list's top. The
    // x position is 20 pixels in from the list's left edge.
    return {area.left + 20, area.top + (row - top) * height + height / 2};
}

void perform(const SelectorCase& each, const LauncherProcess& launcher, const HelpWindow& help)
{
    switch (each.gesture) {
    case SelectorGesture::kClickEntryInOpenList:
        if (HWND list = open_list(launcher)) click_at(row_in_list(list, each.entry));
        break;
    case SelectorGesture::kEnterInOpenList:
        // Alt+Down opens the list on the box's current entry, which the setup leaves at 0. One
        // Down per step then moves to `entry`.
        press_keys({VK_MENU, VK_DOWN});
        for (int step = 0; step < each.entry; ++step) press_key(VK_DOWN);
        press_key(VK_RETURN);
        break;
    case SelectorGesture::kTypeAndReturn: retype(wide(each.typed)); break;
    case SelectorGesture::kArrowsInClosedBox:
        for (const int key : {VK_DOWN, VK_DOWN, VK_UP, VK_NEXT}) press_key(static_cast<WORD>(key));
        break;
    case SelectorGesture::kWheelOverClosedBox: roll_wheel_over(help.combo, -WHEEL_DELTA); break;
    case SelectorGesture::kOpenDownEscape:
        if (open_list(launcher) == nullptr) return;
        press_key(VK_DOWN);
        press_key(VK_ESCAPE);
        break;
    case SelectorGesture::kCloseBesideThenTypeAndReturn:
        if (open_list(launcher) != nullptr) {
            const RECT area = client_on_screen(help.window);
            // A click 10 pixels inside the help window's client area, away from the box, closes
            // the open list before the text is retyped.
            click_at({area.left + 10, area.top + 10});
        }
        retype(wide(each.typed));
        break;
    }
}

// The panel a pick of `entry` shows.
std::wstring panel_of(const char* entry)
{
    for (std::size_t topic = 0; topic < kTopics.size(); ++topic) {
        // Any text that is not exactly a topic gives "(no panel)".
        if (kTopics[topic] == wide(entry)) return kPanels[topic + 1];
    }
    return L"(no panel)";
}

// The selector's table: a pick shows the picked topic's panel; anything else
// leaves "Dentro de..." shown.
void check_selector_cases(Checks& checks, const LauncherProcess& launcher, const HelpWindow& help)
{
    const RECT box = client_on_screen(help.combo);
    for (const SelectorCase& each : kSelectorCases) {
        // "Dentro de los fractales" picked and shown, then the box reads Menu
        // with its list on that entry, and has the focus.
        ask(help.combo, CB_SETCURSEL, 2);
        // The click 4 pixels in from the box's right edge is expected to open its list, as the
        // wait checks. Return then picks entry 2, and that pick is what shows "Dentro de...".
        click_at({box.right - 4, (box.top + box.bottom) / 2});
        wait_until([&] { return list_is_open(help.combo); }, 3s);
        press_key(VK_RETURN);
        shows_only(help, L"Dentro de...");
        // CB_SETCURSEL changes the text to Menu without the selection-change notification. So the
        // panel stays on "Dentro de...", and each case starts with the box and the panel
        // disagreeing.
        ask(help.combo, CB_SETCURSEL, 0);
        perform(each, launcher, help);
        const bool taken = input_taken(help);
        // A picking case expects its topic's panel alone, and any other case expects "Dentro
        // de..." alone. The box must also read text_after, with its list closed.
        const std::wstring expected =
            L"[" + (each.picks ? panel_of(each.text_after) : std::wstring(L"Dentro de...")) + L"]";
        checks.expect(taken && wait_until([&] { return visible_panels(help) == expected; }, 3s) &&
                          text_of(help.combo) == wide(each.text_after) && !list_is_open(help.combo),
                      std::string("selector: ") + each.what,
                      utf8(visible_panels(help) + L" " + text_of(help.combo)));
    }
}

// A label's underlined letter is drawing only: with the pictured menu bar in
// sight, its letters with Alt reach no label, no menu and no handler.
void check_label_mnemonics(Checks& checks, const LauncherProcess& launcher, const HelpWindow& help)
{
    const std::wstring text = text_of(help.combo);
    // Alt with each underlined letter of the Menu panel's labels: Salida, Ayuda, Acerca de and
    // Fractal E.
    for (const WORD letter : {'S', 'A', 'C', 'E'}) press_keys({VK_MENU, letter});
    const bool taken = input_taken(help);
    HWND focus = focus_in(launcher);
    checks.expect(taken && launcher.running() && IsWindowVisible(help.window) &&
                      visible_panels(help) == L"[Menu]" && text_of(help.combo) == text &&
                      !list_is_open(help.combo) &&
                      (focus == help.combo || IsChild(help.combo, focus)),
                  "Alt and the labels' underlined letters change nothing in the help window",
                  utf8(visible_panels(help) + L" " + text_of(help.combo)));
    bool any_shortcut = false;
    for (HWND label : descendants_of_class(help.window, L"Static")) {
        // A label that answers WM_GETDLGCODE with DLGC_STATIC is one the dialog keys search for a
        // matching mnemonic, and no label may answer that way.
        if ((ask(label, WM_GETDLGCODE) & DLGC_STATIC) != 0) any_shortcut = true;
    }
    checks.expect(!any_shortcut, "the dialog keys find no mnemonic on a label");
}

}  // namespace

void check_help_window(Scenario& scenario, LauncherProcess& launcher)
{
    Checks& checks = scenario.checks;
    checks.section("help window");
    HWND main = launcher.main_window();
    if (!checks.expect(main != nullptr, "the menu strip is there")) return;
    open_menu(main, L'a');
    HelpWindow help;
    const bool opened = wait_until(
        [&] {
            help = find_help(launcher);
            return help.window && IsWindowVisible(help.window);
        },
        5s);
    if (!checks.expect(opened, "Alt+A opens the help window at once")) return;
    check_window(scenario, help.window, kHelp);
    checks.expect(wait_until([&] { return is_foreground(help.window); }, 3s),
                  "the help window is active");
    // Without the selector and all five panels, the remaining checks cannot run.
    if (!checks.expect(help.combo != nullptr && help.panels.size() == kPanels.size(),
                       "it has the topic selector and five panels")) {
        return;
    }
    checks.expect_equal(text_of(help.combo), L"Menu", "the selector reads Menu");
    checks.expect(list_entries(help.combo) == kTopics,
                  "the selector lists the four topics in order");
    HWND focus = focus_in(launcher);
    checks.expect(focus == help.combo || IsChild(help.combo, focus), "the selector has the focus");
    // The order is the one in which descendants_of_class lists the panels. help.panels.back() is
    // therefore the Menu panel, whose labels are read below.
    checks.expect_equal(visible_panels(help), L"[][Como Salir][Dentro de...][Como entrar][Menu]",
                        "all panels are visible, stacked in listed order");
    checks.expect_equal(panel_on_top(scenario, help), L"", "the blank panel covers the others");

    HWND list = open_list(launcher);
    if (checks.expect(list != nullptr, "F4 opens the topic list")) {
        // Starting from Menu (entry 0), three Downs reach entry 3, Como salir.
        for (int step = 0; step < 3; ++step) press_key(VK_DOWN);
        press_key(VK_RETURN);
        checks.expect(shows_only(help, L"Como Salir"),
                      "picking Como salir with the keys shows its panel only",
                      utf8(visible_panels(help)));
        checks.expect_equal(text_of(help.combo), L"Como salir",
                            "the selector reads the picked topic");
    }

    // Neither retype picks anything. "menu" differs in case from the entry, and "Menu" is typed
    // rather than chosen from the list, so Como Salir must stay shown.
    retype(L"menu");
    checks.expect(input_taken(help) && visible_panels(help) == L"[Como Salir]",
                  "typed text in other case changes no panel", utf8(visible_panels(help)));
    retype(L"Menu");
    checks.expect(input_taken(help) && visible_panels(help) == L"[Como Salir]",
                  "typing an entry without picking it changes no panel",
                  utf8(visible_panels(help)));

    list = open_list(launcher);
    if (checks.expect(list != nullptr, "F4 opens the topic list again")) {
        const RECT area = client_on_screen(list);
        const auto height = static_cast<int>(ask(list, LB_GETITEMHEIGHT));
        const auto top = static_cast<int>(ask(list, LB_GETTOPINDEX));
        // Row 1 of the list, located the same way row_in_list does it, is Como entrar.
        click_at({area.left + 20, area.top + (1 - top) * height + height / 2});
        checks.expect(shows_only(help, L"Como entrar"),
                      "a mouse pick of the second topic shows its panel only",
                      utf8(visible_panels(help)));
    }

    if (open_list(launcher) != nullptr) {
        // The keys move the list's selection; Home would move the caret.
        for (int step = 0; step < 3; ++step) press_key(VK_UP);
        press_key(VK_RETURN);
    }
    if (checks.expect(shows_only(help, L"Menu"), "picking Menu shows the pictured menu bar",
                      utf8(visible_panels(help)))) {
        checks.expect_equal(panel_on_top(scenario, help), L"Menu",
                            "the Menu panel is the one seen");
        std::wstring labels;
        for (HWND label : descendants_of_class(help.panels.back(), L"Static")) {
            if (IsWindowVisible(label)) labels += L"[" + text_of(label) + L"]";
        }
        checks.expect_equal(
            labels,
            L"[Cada uno de los comandos pueden ser accesados por medio ]"
            L"[de la combinacion de teclas ATL + la letra subrayada ó directamente con el mouse]"
            L"[Fractal &E][Fractal &C][Fractal &G][Fractal &P][&Ayuda][A&cerca de ....][&Salida]",
            "the Menu panel shows its labels");
        check_label_mnemonics(checks, launcher, help);
    }
    check_selector_cases(checks, launcher, help);

    open_menu(main, L'a');
    // find_help returning the same handle, with the list still holding four entries, shows that no
    // second help window was loaded.
    checks.expect(wait_until([&] { return is_foreground(help.window); }, 3s) &&
                      find_help(launcher).window == help.window &&
                      list_entries(help.combo).size() == 4,
                  "Alt+A again only brings the open help window to the front");

    PostMessageW(help.window, WM_SYSCOMMAND, SC_CLOSE, 0);
    checks.expect(wait_until([&] { return !IsWindow(help.window); }, 3s),
                  "closing it through its frame unloads it");
    checks.expect(launcher.running() && IsWindowVisible(main), "the menu strip stays");

    open_menu(main, L'a');
    wait_until(
        [&] {
            return (help = find_help(launcher)).window != nullptr && IsWindowVisible(help.window);
        },
        5s);
    // An empty panel_on_top means the blank panel is the one seen again, as when the window first
    // opened.
    checks.expect(help.window != nullptr && list_entries(help.combo).size() == 4 &&
                      panel_on_top(scenario, help).empty(),
                  "reopened, it starts afresh: four topics, the blank panel on top");
}

}  // namespace rivaroz::wine_test
