/*
 * Asks where to save a picture. It uses the newer IFileSaveDialog when COM can create one, and
 * otherwise the older GetSaveFileNameW dialog. Both offer one filter per file type with the same
 * pattern list, and both report the path with the 0-based index of the type chosen. The UTF-8
 * overload converts the explorer's offer to wide strings and its answer back. Spanish message
 * boxes warn the user and ask whether to leave while a save is running.
 */
#include "save_dialog.h"

#include "com_ptr.h"
#include "file_dialog.h"
#include "picture_file.h"

namespace fractals {

namespace {

// A name typed with one of the other formats' extensions matches every file
// type, so that the dialog keeps it rather than adding ".png".
constexpr wchar_t kPicturePatterns[] = L"*.png;*.jpg;*.jpeg;*.bmp";

// The dialog of Windows Vista and later.
std::optional<SaveChoice> ask_with_item_dialog(IFileSaveDialog& dialog, HWND owner,
                                               const std::wstring& proposed_name,
                                               const std::vector<std::wstring>& file_types)
{
    std::vector<COMDLG_FILTERSPEC> specs;
    for (const std::wstring& type : file_types) specs.push_back({type.c_str(), kPicturePatterns});
    dialog.SetTitle(L"Guardar imagen");
    dialog.SetFileTypes(static_cast<UINT>(specs.size()), specs.data());
    // This dialog counts file types from 1, so 1 selects the first type offered.
    dialog.SetFileTypeIndex(1);
    dialog.SetDefaultExtension(L"png");
    dialog.SetOptions(FOS_OVERWRITEPROMPT | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST |
                      FOS_NOREADONLYRETURN);
    start_in_pictures(dialog);
    dialog.SetFileName(proposed_name.c_str());
    const auto path = show_and_get_path(dialog, owner);
    if (!path) return std::nullopt;
    // The type stays at index 0 when GetFileTypeIndex fails or answers outside the list. A dialog
    // reporting 2 of three types yields file_type 1.
    SaveChoice choice{*path, 0};
    UINT type = 1;
    if (SUCCEEDED(dialog.GetFileTypeIndex(&type)) && type >= 1 && type <= file_types.size())
        choice.file_type = type - 1;
    return choice;
}

// The older common dialog, where the newer one is missing.
std::optional<SaveChoice> ask_with_common_dialog(HWND owner, const std::wstring& proposed_name,
                                                 const std::vector<std::wstring>& file_types)
{
    std::wstring filter;
    // Each type adds its name and the pattern list, each followed by a NUL, making the pairs the
    // common dialog's filter format expects.
    for (const std::wstring& type : file_types) filter += type + L'\0' + kPicturePatterns + L'\0';
    CommonDialog dialog;
    set_up_common_dialog(dialog, owner, L"Guardar imagen", std::move(filter), proposed_name);
    dialog.settings.lpstrDefExt = L"png";
    dialog.settings.Flags |= OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOREADONLYRETURN;
    if (!GetSaveFileNameW(&dialog.settings)) return std::nullopt;
    SaveChoice choice{dialog.path.c_str(), 0};
    // nFilterIndex also counts from 1; 0 or a value past the list keeps type 0.
    if (dialog.settings.nFilterIndex >= 1 && dialog.settings.nFilterIndex <= file_types.size())
        choice.file_type = dialog.settings.nFilterIndex - 1;
    return choice;
}

}  // namespace

std::optional<SaveChoice> ask_where_to_save(HWND owner, const std::wstring& proposed_name,
                                            const std::vector<std::wstring>& file_types)
{
    ComPtr<IFileSaveDialog> dialog;
    // When the newer dialog cannot be created, the older common dialog asks instead, with the same
    // name and types.
    if (SUCCEEDED(CoCreateInstance(CLSID_FileSaveDialog, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_PPV_ARGS(dialog.put()))))
        return ask_with_item_dialog(*dialog.get(), owner, proposed_name, file_types);
    return ask_with_common_dialog(owner, proposed_name, file_types);
}

std::optional<ChosenPicture> ask_where_to_save(HWND owner, const SaveOffer& offer)
{
    std::vector<std::wstring> file_types;
    for (const std::string& file_type : offer.file_types)
        file_types.push_back(from_utf8(file_type));
    const auto choice = ask_where_to_save(owner, from_utf8(offer.proposed_name), file_types);
    // A cancelled dialog gives an empty optional rather than a path.
    if (!choice) return {};
    return ChosenPicture{to_utf8(choice->path), choice->file_type};
}

void show_warning(HWND owner, const std::string& title, const std::string& text)
{
    MessageBoxExW(owner, from_utf8(text).c_str(), from_utf8(title).c_str(), MB_OK | MB_ICONWARNING,
                  MAKELANGID(LANG_SPANISH, SUBLANG_SPANISH));
}

LeaveAnswer ask_leave_while_saving(HWND owner, const std::string& title)
{
    const int answer =
        MessageBoxExW(owner, from_utf8(kLeaveQuestionYesNoCancel).c_str(), from_utf8(title).c_str(),
                      MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON1,
                      MAKELANGID(LANG_SPANISH, SUBLANG_SPANISH));
    // No leaves and Yes waits. Any other answer, such as Cancel or closing the box, stays.
    if (answer == IDNO) return LeaveAnswer::kLeave;
    return answer == IDYES ? LeaveAnswer::kWait : LeaveAnswer::kStay;
}

}  // namespace fractals
