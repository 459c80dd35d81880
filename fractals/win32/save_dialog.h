#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "explorer_window.h"

namespace fractals {

struct SaveChoice {
    std::wstring path;
    std::size_t file_type = 0;  // index into the file types offered
};

// The system's own save dialog, titled "Guardar imagen", in the user's
// Pictures folder with `proposed_name`; one file type for each of
// `file_types` (each for *.png, *.jpg, *.jpeg and *.bmp), the first chosen. Nothing when the user
// cancels. COM must be initialised on the calling thread as a single-threaded apartment.
std::optional<SaveChoice> ask_where_to_save(HWND owner, const std::wstring& proposed_name,
                                            const std::vector<std::wstring>& file_types);

// The same for an explorer's offer, its answer in UTF-8.
std::optional<ChosenPicture> ask_where_to_save(HWND owner, const SaveOffer& offer);

// A warning with its button in Spanish like the text, where Windows has the
// language; `title` and `text` are UTF-8.
void show_warning(HWND owner, const std::string& title, const std::string& text);

// Leaving while a picture is being saved: Yes waits for it, No leaves without
// it, Cancel stays.
LeaveAnswer ask_leave_while_saving(HWND owner, const std::string& title);

}  // namespace fractals
