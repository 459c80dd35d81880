#include <chrono>
#include <string>
#include <vector>

#include "desktop.h"
#include "scenario.h"
#include "text.h"
#include "user_input.h"

namespace rivaroz::wine_test {
namespace {

using namespace std::chrono_literals;

const std::vector<std::wstring> kTopics = {L"Menu", L"Como entrar a los fractales", L"Dentro de los fractales",
                                           L"Como salir"};
// The blank panel has no caption; the others are named by theirs.
const std::vector<std::wstring> kPanels = {L"", L"Menu", L"Como entrar", L"Dentro de...", L"Como Salir"};

struct HelpWindow {
    HWND window = nullptr;
    HWND combo = nullptr;
    std::vector<HWND> panels;
};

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
    press_key(VK_END);
    press_keys({VK_SHIFT, VK_HOME});
    type_text(text);
    press_key(VK_RETURN);
}

bool shows_only(const HelpWindow& help, const std::wstring& panel)
{
    return wait_until([&] { return visible_panels(help) == L"[" + panel + L"]"; }, 3s);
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
    checks.expect(wait_until([&] { return is_foreground(help.window); }, 3s), "the help window is active");
    if (!checks.expect(help.combo != nullptr && help.panels.size() == kPanels.size(),
                       "it has the topic selector and five panels")) {
        return;
    }
    checks.expect_equal(text_of(help.combo), L"Menu", "the selector reads Menu");
    checks.expect(list_entries(help.combo) == kTopics, "the selector lists the four topics in order");
    HWND focus = focus_in(launcher);
    checks.expect(focus == help.combo || IsChild(help.combo, focus), "the selector has the focus");
    checks.expect_equal(visible_panels(help), L"[][Como Salir][Dentro de...][Como entrar][Menu]",
                        "all panels are visible, stacked in listed order");
    checks.expect_equal(panel_on_top(scenario, help), L"", "the blank panel covers the others");

    HWND list = open_list(launcher);
    if (checks.expect(list != nullptr, "F4 opens the topic list")) {
        for (int step = 0; step < 3; ++step) press_key(VK_DOWN);
        press_key(VK_RETURN);
        checks.expect(shows_only(help, L"Como Salir"), "picking Como salir with the keys shows its panel only",
                      utf8(visible_panels(help)));
        checks.expect_equal(text_of(help.combo), L"Como salir", "the selector reads the picked topic");
    }

    retype(L"menu");
    pause_for(300ms);
    checks.expect_equal(visible_panels(help), L"[Como Salir]", "typed text in other case changes no panel");
    retype(L"Menu");
    pause_for(300ms);
    checks.expect_equal(visible_panels(help), L"[Como Salir]", "typing an entry without picking it changes no panel");

    list = open_list(launcher);
    if (checks.expect(list != nullptr, "F4 opens the topic list again")) {
        const RECT area = client_on_screen(list);
        const auto height = static_cast<int>(ask(list, LB_GETITEMHEIGHT));
        const auto top = static_cast<int>(ask(list, LB_GETTOPINDEX));
        click_at({area.left + 20, area.top + (1 - top) * height + height / 2});
        checks.expect(shows_only(help, L"Como entrar"), "a mouse pick of the second topic shows its panel only",
                      utf8(visible_panels(help)));
    }

    if (open_list(launcher) != nullptr) {
        // The keys move the list's selection; Home would move the caret.
        for (int step = 0; step < 3; ++step) press_key(VK_UP);
        press_key(VK_RETURN);
    }
    if (checks.expect(shows_only(help, L"Menu"), "picking Menu shows the pictured menu bar",
                      utf8(visible_panels(help)))) {
        checks.expect_equal(panel_on_top(scenario, help), L"Menu", "the Menu panel is the one seen");
        std::wstring labels;
        for (HWND label : descendants_of_class(help.panels.back(), L"Static")) {
            if (IsWindowVisible(label)) labels += L"[" + text_of(label) + L"]";
        }
        checks.expect_equal(labels,
                            L"[Cada uno de los comandos pueden ser accesados por medio ]"
                            L"[de la combinacion de teclas ATL + la letra subrayada ó directamente con el mouse]"
                            L"[Fractal &E][Fractal &C][Fractal &G][Fractal &P][&Ayuda][A&cerca de ....][&Salida]",
                            "the Menu panel shows its labels");
    }

    open_menu(main, L'a');
    checks.expect(wait_until([&] { return is_foreground(help.window); }, 3s) &&
                      find_help(launcher).window == help.window && list_entries(help.combo).size() == 4,
                  "Alt+A again only brings the open help window to the front");

    PostMessageW(help.window, WM_SYSCOMMAND, SC_CLOSE, 0);
    checks.expect(wait_until([&] { return !IsWindow(help.window); }, 3s), "closing it through its frame unloads it");
    checks.expect(launcher.running() && IsWindowVisible(main), "the menu strip stays");

    open_menu(main, L'a');
    wait_until([&] { return (help = find_help(launcher)).window != nullptr && IsWindowVisible(help.window); }, 5s);
    checks.expect(help.window != nullptr && list_entries(help.combo).size() == 4 &&
                      panel_on_top(scenario, help).empty(),
                  "reopened, it starts afresh: four topics, the blank panel on top");
}

}  // namespace rivaroz::wine_test
