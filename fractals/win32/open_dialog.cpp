/*
 * Asks the user for a picture to open, using the item-based file dialog and falling back to the
 * common dialog when that one cannot be created. Also reads the single path out of a file drop.
 * Paths come back in UTF-8.
 */
#include "open_dialog.h"

#include <shellapi.h>

#include "com_ptr.h"
#include "file_dialog.h"
#include "picture_file.h"

namespace fractals {

namespace {

constexpr wchar_t kTitle[] = L"Abrir vista";
constexpr wchar_t kPngType[] = L"Imágenes PNG";
constexpr wchar_t kAllType[] = L"Todos los archivos";

// The dialog of Windows Vista and later.
std::optional<std::string> ask_with_item_dialog(IFileOpenDialog& dialog, HWND owner)
{
    const COMDLG_FILTERSPEC specs[] = {{kPngType, L"*.png"}, {kAllType, L"*.*"}};
    dialog.SetTitle(kTitle);
    dialog.SetFileTypes(2, specs);
    // The index is 1-based, so the PNG filter is shown first.
    dialog.SetFileTypeIndex(1);
    dialog.SetOptions(FOS_FORCEFILESYSTEM | FOS_FILEMUSTEXIST | FOS_PATHMUSTEXIST);
    start_in_pictures(dialog);
    const auto path = show_and_get_path(dialog, owner);
    if (!path) return std::nullopt;
    return to_utf8(path->c_str());
}

// The older common dialog, where the newer one is missing.
std::optional<std::string> ask_with_common_dialog(HWND owner)
{
    CommonDialog dialog;
    // Filter pairs are separated by NULs, which std::wstring keeps. The string's own terminator
    // supplies the final doubled NUL.
    set_up_common_dialog(
        dialog, owner, kTitle,
        std::wstring(kPngType) + L'\0' + L"*.png" + L'\0' + kAllType + L'\0' + L"*.*" + L'\0', {});
    dialog.settings.Flags |= OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    if (!GetOpenFileNameW(&dialog.settings)) return std::nullopt;
    return to_utf8(dialog.path.c_str());
}

}  // namespace

std::optional<std::string> ask_which_view_to_open(HWND owner)
{
    ComPtr<IFileOpenDialog> dialog;
    if (SUCCEEDED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_PPV_ARGS(dialog.put()))))
        return ask_with_item_dialog(*dialog.get(), owner);
    return ask_with_common_dialog(owner);
}

std::optional<std::string> dropped_file(HDROP drop)
{
    std::optional<std::string> file;
    // 0xFFFFFFFF asks for the number of files; any count other than one yields nothing.
    if (DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) == 1) {
        const UINT length = DragQueryFileW(drop, 0, nullptr, 0);
        std::wstring path(length + 1, L'\0');
        // The length excludes the terminator, so the buffer takes one more. A copied length that
        // differs leaves the result empty.
        if (DragQueryFileW(drop, 0, path.data(), length + 1) == length)
            file = to_utf8(path.c_str());
    }
    // The drop is released on every path, including when several files were dropped.
    DragFinish(drop);
    return file;
}

}  // namespace fractals
