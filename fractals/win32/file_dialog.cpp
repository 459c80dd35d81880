/*
 * Helpers that the open and save dialogs share. The newer IFileDialog is pointed at the Pictures
 * folder and its choice read back as a file-system path. The older OPENFILENAMEW is filled with
 * pointers into strings that a CommonDialog owns.
 */
#include "file_dialog.h"

#include <shlobj.h>

#include "com_ptr.h"
#include "picture_file.h"

namespace fractals {

void start_in_pictures(IFileDialog& dialog)
{
    const std::wstring folder = pictures_folder();
    ComPtr<IShellItem> folder_item;
    // When there is no Pictures folder, or it cannot be made into a shell item, the dialog keeps
    // its own starting folder.
    if (!folder.empty() && SUCCEEDED(SHCreateItemFromParsingName(folder.c_str(), nullptr,
                                                                 IID_PPV_ARGS(folder_item.put()))))
        dialog.SetFolder(folder_item.get());
}

std::optional<std::wstring> show_and_get_path(IFileDialog& dialog, HWND owner)
{
    // Any failure of Show counts as no choice, so an error looks the same as a cancel.
    if (FAILED(dialog.Show(owner))) return std::nullopt;  // cancelled, mostly
    ComPtr<IShellItem> result;
    PWSTR path = nullptr;
    if (FAILED(dialog.GetResult(result.put())) ||
        FAILED(result->GetDisplayName(SIGDN_FILESYSPATH, &path)))
        return std::nullopt;
    // The shell allocates the path string, so it is copied before CoTaskMemFree releases it.
    std::wstring chosen = path;
    CoTaskMemFree(path);
    return chosen;
}

void set_up_common_dialog(CommonDialog& dialog, HWND owner, const wchar_t* title,
                          std::wstring filter, std::wstring path)
{
    dialog.filter = std::move(filter);
    dialog.path = std::move(path);
    // The buffer grows to 32768 characters so the dialog can write a long path back; the proposed
    // name stays at the start, followed by nulls.
    dialog.path.resize(32768);
    dialog.folder = pictures_folder();
    OPENFILENAMEW& settings = dialog.settings;
    settings = OPENFILENAMEW{};
    settings.lStructSize = sizeof settings;
    settings.hwndOwner = owner;
    // These pointers are taken after the moves and the resize, so they point at the final buffers;
    // they stay valid only while `dialog` and its strings are left unchanged.
    settings.lpstrFilter = dialog.filter.c_str();
    settings.nFilterIndex = 1;
    settings.lpstrFile = dialog.path.data();
    settings.nMaxFile = static_cast<DWORD>(dialog.path.size());
    settings.lpstrInitialDir = dialog.folder.empty() ? nullptr : dialog.folder.c_str();
    settings.lpstrTitle = title;
    settings.Flags = OFN_EXPLORER;
}

}  // namespace fractals
