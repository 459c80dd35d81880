/*
 * Classifies the file a launch would start. stat sorts out missing files, unreachable paths,
 * folders and non-regular files. A leading "MZ" marks a Windows program regardless of its execute
 * bit; otherwise the execute bit decides.
 */
#include "platform/posix/program_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace rivaroz::platform::posix {
namespace {

bool starts_with_mz(const std::filesystem::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return false;
    }
    char head[2] = {};
    const ssize_t got = ::read(fd, head, sizeof head);
    ::close(fd);
    // A file that cannot be opened, or is shorter than two bytes, falls through to the execute
    // check.
    return got == 2 && head[0] == 'M' && head[1] == 'Z';
}

}  // namespace

ProgramFileCheck inspect_program_file(const std::filesystem::path& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        const int error_number = errno;
        if (error_number == ENOENT) {
            return {ProgramFile::kMissing};
        }
        return {ProgramFile::kUnreachable, error_number};
    }
    if (S_ISDIR(info.st_mode)) {
        return {ProgramFile::kFolder};
    }
    if (!S_ISREG(info.st_mode)) {
        return {ProgramFile::kNotExecutable};
    }
    if (starts_with_mz(path)) {
        return {ProgramFile::kWindowsProgram};
    }
    if (::access(path.c_str(), X_OK) != 0) {
        return {ProgramFile::kNotExecutable};
    }
    return {ProgramFile::kNativeProgram};
}

}  // namespace rivaroz::platform::posix
