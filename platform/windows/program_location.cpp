/*
 * Finds where a launch-table path leads. The exact path is checked first, and either a file or a
 * folder there ends the search. When nothing is there, a file of the same name beside the running
 * executable is tried. Failing both, each folder on the path is checked to report the first one
 * missing. Paths are turned into wide text with to_wide before any file system call.
 */
#include "platform/windows/program_location.h"

#include <windows.h>

#include <vector>

#include "platform/windows/wide_text.h"

namespace rivaroz::platform::windows {
namespace {

bool is_separator(char c)
{
    return c == '\\' || c == '/';
}

enum class Entry { kMissing, kFile, kFolder };

Entry entry_at(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // Any failure to read the attributes counts as missing.
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return Entry::kMissing;
    }
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? Entry::kFolder : Entry::kFile;
}

std::string_view file_name_of(std::string_view path)
{
    std::size_t start = path.size();
    // Stops at the last '\', '/' or drive colon: "c:doda6.exe" gives "doda6.exe", and a path
    // ending in a separator gives "".
    while (start > 0 && !is_separator(path[start - 1]) && path[start - 1] != ':') {
        --start;
    }
    return path.substr(start);
}

// The first folder on the way to the file that is not there (or is a file),
// spelled as in the table path; empty when every folder exists.
std::string first_missing_folder(std::string_view table_path)
{
    // Each prefix ending before a separator is checked, shortest first. Example:
    // "c:\doda\sub\x.exe" checks "c:\doda" and then "c:\doda\sub".
    for (std::size_t end = 0; end < table_path.size(); ++end) {
        if (!is_separator(table_path[end])) {
            continue;
        }
        const std::string_view folder = table_path.substr(0, end);
        // "c:" and the root need no check, nor do doubled separators.
        if (folder.empty() || folder.back() == ':' || is_separator(folder.back())) {
            continue;
        }
        // A file where a folder should be also counts as missing.
        if (entry_at(to_wide(folder)) != Entry::kFolder) {
            return std::string{folder};
        }
    }
    return {};
}

}  // namespace

ProgramLocation locate_program(std::string_view table_path, const std::wstring& bundled_folder)
{
    ProgramLocation location;
    const std::wstring program = to_wide(table_path);
    switch (entry_at(program)) {
    case Entry::kFile:
        location.status = ProgramLocation::Status::kFound;
        location.program = program;
        return location;
    case Entry::kFolder: location.status = ProgramLocation::Status::kFolder; return location;
    case Entry::kMissing: break;
    }

    const std::string_view file_name = file_name_of(table_path);
    // A path ending in a separator has no file name, and the bundled folder is empty when the
    // executable's path cannot be read; either case skips the lookup.
    if (!bundled_folder.empty() && !file_name.empty()) {
        const std::wstring bundled = bundled_folder + L'\\' + to_wide(file_name);
        if (entry_at(bundled) == Entry::kFile) {
            location.status = ProgramLocation::Status::kFound;
            location.program = bundled;
            return location;
        }
    }

    // An empty result means every folder exists, so only the file is missing.
    location.missing_folder = first_missing_folder(table_path);
    location.status = location.missing_folder.empty() ? ProgramLocation::Status::kFileMissing
                                                      : ProgramLocation::Status::kFolderMissing;
    return location;
}

std::wstring running_program_folder()
{
    // GetModuleFileNameW truncates a path that does not fit and returns the buffer size, so a
    // length equal to the size means trying again with the buffer doubled (260, 520, ...).
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) {
            // A failure gives an empty folder, which turns off the bundled lookup.
            return {};
        }
        if (length < buffer.size()) {
            std::wstring path(buffer.data(), length);
            // Cuts at the last separator of either kind, leaving no trailing one.
            return path.substr(0, path.find_last_of(L"\\/"));
        }
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace rivaroz::platform::windows
