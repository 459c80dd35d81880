#include "backends/win32/control_behaviour.h"

#include <initializer_list>

namespace rivaroz::win32 {
namespace {

// The class's own window procedure, kept on each subclassed window.
constexpr wchar_t kBaseProcedure[] = L"RivarozBaseProcedure";
// On a combo box and its edit field: the combo box.
constexpr wchar_t kComboBox[] = L"RivarozComboBox";

LRESULT call_base(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    const auto base = reinterpret_cast<WNDPROC>(GetPropW(window, kBaseProcedure));
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(base));
        RemovePropW(window, kBaseProcedure);
        RemovePropW(window, kComboBox);
    }
    return CallWindowProcW(base, window, message, wparam, lparam);
}

void subclass(HWND window, WNDPROC procedure)
{
    SetPropW(window, kBaseProcedure,
             reinterpret_cast<HANDLE>(GetWindowLongPtrW(window, GWLP_WNDPROC)));
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
}

bool steps_through_list(UINT message, WPARAM wparam)
{
    if (message == WM_MOUSEWHEEL) return true;
    if (message != WM_KEYDOWN) return false;
    return wparam == VK_UP || wparam == VK_DOWN || wparam == VK_PRIOR || wparam == VK_NEXT;
}

// The edit field passes the arrow keys straight to the list, and the combo
// box turns the wheel into arrow keys: both are stopped while the list is
// closed.
LRESULT CALLBACK still_box_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (steps_through_list(message, wparam)) {
        auto* combo = static_cast<HWND>(GetPropW(window, kComboBox));
        if (combo != nullptr && SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) == FALSE) return 0;
    }
    return call_base(window, message, wparam, lparam);
}

LRESULT CALLBACK drawn_mnemonic_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    const LRESULT result = call_base(window, message, wparam, lparam);
    return message == WM_GETDLGCODE ? result & ~static_cast<LRESULT>(DLGC_STATIC) : result;
}

}  // namespace

void keep_closed_box_still(HWND combo)
{
    COMBOBOXINFO parts{};
    parts.cbSize = sizeof parts;
    GetComboBoxInfo(combo, &parts);
    for (HWND window : {combo, parts.hwndItem}) {
        if (window == nullptr) continue;
        SetPropW(window, kComboBox, combo);
        subclass(window, still_box_procedure);
    }
}

void make_mnemonic_drawing_only(HWND label)
{
    subclass(label, drawn_mnemonic_procedure);
}

std::wstring window_text(HWND window)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

}  // namespace rivaroz::win32
