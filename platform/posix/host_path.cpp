#include "platform/posix/host_path.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <vector>

namespace rivaroz::platform::posix {
namespace {

namespace fs = std::filesystem;

struct PathPart {
    std::string_view name;
    std::size_t end;  // offset just past the part in the table path
};

char ascii_lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return ascii_lower(x) == ascii_lower(y);
           });
}

bool is_drive_path(std::string_view path)
{
    return path.size() >= 2 && path[1] == ':' && ascii_lower(path[0]) >= 'a' &&
           ascii_lower(path[0]) <= 'z';
}

bool is_separator(char c, bool windows_style)
{
    return c == '/' || (windows_style && c == '\\');
}

std::vector<PathPart> split_parts(std::string_view path, std::size_t start, bool windows_style)
{
    std::vector<PathPart> parts;
    std::size_t begin = start;
    while (begin < path.size()) {
        std::size_t end = begin;
        while (end < path.size() && !is_separator(path[end], windows_style)) {
            ++end;
        }
        const std::string_view name = path.substr(begin, end - begin);
        if (!name.empty() && name != ".") {
            parts.push_back({name, end});
        }
        begin = end + 1;
    }
    return parts;
}

fs::path drive_root(char letter, const fs::path& wine_prefix)
{
    const char drive = ascii_lower(letter);
    if (drive == 'c') {
        return wine_prefix / "drive_c";
    }
    return wine_prefix / "dosdevices" / std::string{drive, ':'};
}

// What looking up one part of a path found.
struct PartLookup {
    std::optional<fs::path> name;  // as spelled on disk
    bool is_folder = false;
    int error_number = 0;  // a reason other than absence why it could not be looked up
};

// stat follows links, so a link counts by what it leads to.
PartLookup look_up_spelling(const fs::path& folder, const std::string& name)
{
    struct stat info {};
    if (::stat((folder / name).c_str(), &info) == 0) {
        return {fs::path{name}, S_ISDIR(info.st_mode), 0};
    }
    // ENOTDIR cannot mean absence here: `folder` is one, so a link led through a file.
    const int error_number = errno;
    return {std::nullopt, false, error_number == ENOENT ? 0 : error_number};
}

PartLookup look_up(const fs::path& folder, std::string_view name, bool any_case)
{
    PartLookup exact = look_up_spelling(folder, std::string{name});
    if (exact.name || exact.error_number != 0 || !any_case) {
        return exact;
    }
    // Directory order is arbitrary; trying the spellings smallest first keeps
    // the choice the same from one run to the next when several match.
    std::vector<std::string> spellings;
    std::error_code error;
    for (fs::directory_iterator it{folder, error}, end; !error && it != end; it.increment(error)) {
        std::string candidate = it->path().filename().string();
        if (candidate != name && equal_ignoring_ascii_case(candidate, name)) {
            spellings.push_back(std::move(candidate));
        }
    }
    std::sort(spellings.begin(), spellings.end());
    for (const std::string& spelling : spellings) {
        PartLookup found = look_up_spelling(folder, spelling);
        if (found.name || found.error_number != 0) {
            return found;
        }
    }
    return {};
}

}  // namespace

std::optional<fs::path> find_in_folder(const fs::path& folder, std::string_view name)
{
    return look_up(folder, name, true).name;
}

std::string_view table_file_name(std::string_view table_path)
{
    const bool windows_style = is_drive_path(table_path);
    const std::size_t start = windows_style ? 2 : 0;
    const auto parts = split_parts(table_path, start, windows_style);
    return parts.empty() ? std::string_view{} : parts.back().name;
}

HostPath resolve_host_path(std::string_view table_path, const fs::path& wine_prefix)
{
    const bool windows_style = is_drive_path(table_path);
    fs::path current;
    std::vector<PathPart> parts;
    if (windows_style) {
        current = drive_root(table_path[0], wine_prefix);
        parts = split_parts(table_path, 2, true);
    } else {
        current = (!table_path.empty() && table_path.front() == '/') ? fs::path{"/"} : fs::path{};
        parts = split_parts(table_path, 0, false);
    }

    HostPath result;
    // The usual case, every part spelled as on disk, takes one stat: each
    // part is then found as spelled and every one before the last is a folder.
    if (!parts.empty()) {
        fs::path whole = current;
        for (const PathPart& part : parts) {
            whole /= part.name;
        }
        struct stat info {};
        if (::stat(whole.c_str(), &info) == 0) {
            result.status = HostPath::Status::kFound;
            result.path = std::move(whole);
            return result;
        }
    }

    for (std::size_t i = 0; i < parts.size(); ++i) {
        const bool is_last = i + 1 == parts.size();
        const fs::path folder = current.empty() ? fs::path{"."} : current;
        const PartLookup found = look_up(folder, parts[i].name, windows_style);
        if (found.error_number != 0) {
            result.status = HostPath::Status::kUnreachable;
            result.error_number = found.error_number;
            return result;
        }
        if (found.name && (is_last || found.is_folder)) {
            current /= *found.name;
            continue;
        }
        if (is_last) {
            result.status = HostPath::Status::kFileMissing;
        } else {
            result.status = HostPath::Status::kFolderMissing;
            result.missing_folder = std::string{table_path.substr(0, parts[i].end)};
        }
        return result;
    }
    result.status = HostPath::Status::kFound;
    result.path = std::move(current);
    return result;
}

}  // namespace rivaroz::platform::posix
