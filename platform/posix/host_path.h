#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rivaroz::platform::posix {

// Where a launch-table path ("c:\doda\doda6.exe") lives on this machine.
struct HostPath {
    enum class Status { kFound, kFileMissing, kFolderMissing, kUnreachable };

    Status status = Status::kFileMissing;
    // Set when found: the path with each part spelled as it is on disk.
    std::filesystem::path path;
    // Set when a folder is missing: that folder as the table spells it ("c:\doda").
    std::string missing_folder;
    // Set when unreachable: why a part could not be looked up (ELOOP, EACCES, ...).
    int error_number = 0;
};

// Drive paths map into the Wine prefix: "c:" is <prefix>/drive_c, any other
// letter <prefix>/dosdevices/<letter>:. Both slashes separate parts and each
// part matches ignoring ASCII case, as on Windows. Any other path is taken as
// a path of this system, matched exactly. A symbolic link counts only by
// what it leads to: one that leads nowhere is missing.
HostPath resolve_host_path(std::string_view table_path, const std::filesystem::path& wine_prefix);

// The entry of `folder` named `name`: the exact spelling when it exists,
// otherwise one that differs from it only in ASCII case. Links that lead
// nowhere, and entries that cannot be reached, are not found.
std::optional<std::filesystem::path> find_in_folder(const std::filesystem::path& folder,
                                                    std::string_view name);

// The last part of a table path: "doda6.exe" for "c:\doda\doda6.exe".
std::string_view table_file_name(std::string_view table_path);

}  // namespace rivaroz::platform::posix
