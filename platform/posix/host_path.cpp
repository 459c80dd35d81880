#include "platform/posix/host_path.h"

#include <algorithm>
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
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char x, char y) { return ascii_lower(x) == ascii_lower(y); });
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

std::optional<fs::path> find_exactly(const fs::path& folder, std::string_view name)
{
    std::error_code error;
    if (fs::exists(folder / name, error)) {
        return fs::path{name};
    }
    return std::nullopt;
}

}  // namespace

std::optional<fs::path> find_in_folder(const fs::path& folder, std::string_view name)
{
    if (auto exact = find_exactly(folder, name)) {
        return exact;
    }
    // Directory order is arbitrary; taking the smallest spelling keeps the
    // choice the same from one run to the next when several match.
    std::optional<std::string> best;
    std::error_code error;
    for (fs::directory_iterator it{folder, error}, end; !error && it != end; it.increment(error)) {
        std::string candidate = it->path().filename().string();
        if (equal_ignoring_ascii_case(candidate, name) && (!best || candidate < *best)) {
            best = std::move(candidate);
        }
    }
    if (best) {
        return fs::path{*best};
    }
    return std::nullopt;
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
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const bool is_last = i + 1 == parts.size();
        const fs::path folder = current.empty() ? fs::path{"."} : current;
        const auto found = windows_style ? find_in_folder(folder, parts[i].name)
                                         : find_exactly(folder, parts[i].name);
        std::error_code error;
        if (found && (is_last || fs::is_directory(current / *found, error))) {
            current /= *found;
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
