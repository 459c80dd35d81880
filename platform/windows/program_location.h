#pragma once

#include <string>
#include <string_view>

namespace rivaroz::platform::windows {

// Where a launch-table path ("c:\doda\doda6.exe") leads on this machine.
struct ProgramLocation {
    enum class Status { kFound, kFolder, kFileMissing, kFolderMissing };

    Status status = Status::kFileMissing;
    std::wstring program;  // kFound: the file to start
    std::string
        missing_folder;  // kFolderMissing: the first missing folder, spelled as in the table
};

// The file at the table path; when nothing is there, a file of the same name
// in `bundled_folder` (the programs that ship beside the launcher). A folder
// at the table path is reported as such, not replaced.
ProgramLocation locate_program(std::string_view table_path, const std::wstring& bundled_folder);

// The folder of the running executable, without a trailing separator.
std::wstring running_program_folder();

}  // namespace rivaroz::platform::windows
