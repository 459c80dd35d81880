#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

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

}  // namespace fractals
