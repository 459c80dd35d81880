#pragma once

#include <filesystem>

namespace rivaroz::platform::posix {

enum class ProgramFile {
    kMissing,
    kUnreachable,  // stat failed for another reason, see error_number
    kFolder,
    kNotExecutable,
    kWindowsProgram,  // starts with "MZ": run through Wine, execute bit or not
    kNativeProgram,
};

struct ProgramFileCheck {
    ProgramFile kind;
    int error_number = 0;  // the errno of stat when kUnreachable
};

// What kind of file `path` is, as far as starting it goes.
ProgramFileCheck inspect_program_file(const std::filesystem::path& path);

}  // namespace rivaroz::platform::posix
