#include "platform/windows/start_error.h"

#include <windows.h>

#include <cerrno>

#include "platform/launch_messages.h"

namespace rivaroz::platform::windows {
namespace {

// ERROR_ELEVATION_REQUIRED, which not every SDK's headers name.
constexpr unsigned long kElevationRequired = 740;

// The C library's error number with the same meaning, so that the user reads
// the same words on every platform; 0 when there is none.
int matching_error_number(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_MOD_NOT_FOUND:
    case ERROR_DLL_NOT_FOUND: return ENOENT;
    case ERROR_ACCESS_DENIED: return EACCES;
    case ERROR_ACCESS_DISABLED_BY_POLICY: return EPERM;
    case ERROR_BAD_EXE_FORMAT:
    case ERROR_BAD_FORMAT:
    case ERROR_EXE_MACHINE_TYPE_MISMATCH: return ENOEXEC;
    case ERROR_SHARING_VIOLATION: return ETXTBSY;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
    case ERROR_COMMITMENT_LIMIT: return ENOMEM;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_TOO_MANY_OPEN_FILES: return EMFILE;
    default: return 0;
    }
}

}  // namespace

std::string start_failure_reason(unsigned long error)
{
    if (error == kElevationRequired) {
        return "el programa pide permisos de administrador.";
    }
    if (const int error_number = matching_error_number(error); error_number != 0) {
        return platform::start_failure_reason(error_number);
    }
    return "el sistema no pudo ejecutarlo (código de error " + std::to_string(error) + ").";
}

}  // namespace rivaroz::platform::windows
