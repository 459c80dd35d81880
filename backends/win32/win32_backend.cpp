/*
 * Implements the Win32 back end. Each window description is realised as a Win32NativeWindow that
 * shares one Toolkit. Key messages for top-level windows marked WS_EX_CONTROLPARENT are
 * intercepted before dispatch: a form takes Tab itself, and other keys go to IsDialogMessageW. A
 * failure stored by a window procedure is rethrown once the loop ends.
 */
#include "backends/win32/win32_backend.h"

#include <cwchar>
#include <iterator>

#include "backends/win32/win32_native_window.h"
#include "platform/windows/wide_text.h"

namespace rivaroz::win32 {
namespace {

constexpr wchar_t kMessageTitle[] = L"RIVAROZ";

bool is_form(HWND window)
{
    // The buffer is one character longer than the class name with its terminator, so a longer
    // class name cannot compare equal after truncation.
    wchar_t name[std::size(kFormClass) + 1] = {};
    return GetClassNameW(window, name, static_cast<int>(std::size(name))) > 0 &&
           std::wcscmp(name, kFormClass) == 0;
}

// Tab without Ctrl or Alt goes to the window, which follows its own tab order.
bool handled_as_tab(const MSG& message, HWND top)
{
    if (message.message != WM_KEYDOWN || message.wParam != VK_TAB || !is_form(top)) return false;
    // The high bit of GetKeyState means the key is down. Ctrl+Tab and Alt+Tab are left to
    // IsDialogMessageW and the system.
    if ((GetKeyState(VK_CONTROL) & 0x8000) != 0 || (GetKeyState(VK_MENU) & 0x8000) != 0)
        return false;
    const WPARAM backwards = (GetKeyState(VK_SHIFT) & 0x8000) != 0 ? 1 : 0;
    return SendMessageW(top, kTabPressed, backwards, 0) != 0;
}

// Windows with focusable controls take Tab, Enter, Space and their mnemonics
// as a dialog box does.
bool handled_as_dialog_key(MSG& message)
{
    if (message.hwnd == nullptr || message.message < WM_KEYFIRST || message.message > WM_KEYLAST) {
        return false;
    }
    HWND top = GetAncestor(message.hwnd, GA_ROOT);
    if (top == nullptr || (GetWindowLongPtrW(top, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) == 0)
        return false;
    // When the form does not move the focus, or the key is not Tab, IsDialogMessageW gets the
    // message.
    return handled_as_tab(message, top) || IsDialogMessageW(top, &message);
}

}  // namespace

Win32Backend::Win32Backend(HINSTANCE instance) : toolkit_(instance), classes_(instance) {}

std::unique_ptr<app::NativeWindow> Win32Backend::realise(const ui::WindowDescription& description,
                                                         app::WindowEvents& events)
{
    return std::make_unique<Win32NativeWindow>(description, events, toolkit_);
}

void Win32Backend::show_error(std::string_view message)
{
    const std::wstring text = platform::windows::to_wide(message);
    MessageBoxExW(GetActiveWindow(), text.c_str(), kMessageTitle, MB_OK | MB_ICONWARNING,
                  MAKELANGID(LANG_SPANISH, SUBLANG_SPANISH));
}

int Win32Backend::run_event_loop()
{
    MSG message{};
    BOOL got = FALSE;
    while ((got = GetMessageW(&message, nullptr, 0, 0)) > 0) {
        if (handled_as_dialog_key(message)) {
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // The window procedure posts a quit message when it stores a failure, so the failure is
    // rethrown here once the loop ends.
    if (toolkit_.failure) {
        std::rethrow_exception(toolkit_.failure);
    }
    // GetMessageW returns 0 for WM_QUIT, whose wParam is the code given to PostQuitMessage. A
    // return of -1 is an error, reported as 1.
    return got == 0 ? static_cast<int>(message.wParam) : 1;
}

void Win32Backend::quit_event_loop(int exit_code)
{
    PostQuitMessage(exit_code);
}

}  // namespace rivaroz::win32
