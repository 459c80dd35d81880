#pragma once

#include <windows.h>
// After windows.h, which they need.
#include <commdlg.h>
#include <shobjidl.h>

#include <optional>
#include <string>

namespace fractals {

// What the open and the save dialog share, in both of their forms.

// The newer dialog opens in the user's Pictures folder, where there is one.
void start_in_pictures(IFileDialog& dialog);
// The file the user chose in the newer dialog; nothing when it was cancelled.
std::optional<std::wstring> show_and_get_path(IFileDialog& dialog, HWND owner);

// The older common dialog's settings, opening in the Pictures folder: a filter
// of double-null-terminated pairs and a buffer for the path, both kept alive
// by the caller along with the returned structure.
struct CommonDialog {
    CommonDialog() = default;
    CommonDialog(const CommonDialog&) = delete;  // the settings point into it
    CommonDialog& operator=(const CommonDialog&) = delete;

    std::wstring filter;
    std::wstring path;
    std::wstring folder;
    OPENFILENAMEW settings{};
};
// `path` starts as the proposed name; `filter` as "type\0pattern\0..." pairs.
void set_up_common_dialog(CommonDialog& dialog, HWND owner, const wchar_t* title,
                          std::wstring filter, std::wstring path);

}  // namespace fractals
