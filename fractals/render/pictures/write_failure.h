#pragma once

#include <string>

namespace fractals {

// Why a picture could not be written, as each system's error codes map onto it.
enum class WriteFailure {
    kNoPermission,
    kReadOnlyDisk,
    kDiskFull,
    kNoSuchFolder,
    kNotAFolder,
    kNameTooLong,
    kOther,
};

// The reason in Spanish, UTF-8, ending in a full stop; `code` is the system's
// own error number, named when the reason is kOther.
std::string write_failure_text(WriteFailure failure, long code);

}  // namespace fractals
