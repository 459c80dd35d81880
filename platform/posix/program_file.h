#pragma once

#include <filesystem>

namespace rivaroz::platform::posix {

enum class ProgramFile {
    kMissing,
    kFolder,
    kNotExecutable,
    kWindowsProgram,  // starts with "MZ": run through Wine, execute bit or not
    kNativeProgram,
};

// What kind of file `path` is, as far as starting it goes.
ProgramFile inspect_program_file(const std::filesystem::path& path);

}  // namespace rivaroz::platform::posix
