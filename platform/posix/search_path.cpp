/*
 * Searches a PATH-style list, in list order, for the first regular, executable file with the given
 * name.
 */
#include "platform/posix/search_path.h"

#include <sys/stat.h>
#include <unistd.h>

namespace rivaroz::platform::posix {

std::optional<std::filesystem::path> find_on_search_path(std::string_view name,
                                                         std::string_view search_path)
{
    std::size_t begin = 0;
    // `<=` lets the entry after the last ':' be examined. An empty search_path gives one empty
    // entry, which is skipped, so there is no result.
    while (begin <= search_path.size()) {
        std::size_t end = search_path.find(':', begin);
        if (end == std::string_view::npos) {
            end = search_path.size();
        }
        const std::string_view folder = search_path.substr(begin, end - begin);
        if (!folder.empty()) {
            std::filesystem::path candidate = std::filesystem::path{folder} / name;
            struct stat info {};
            // A folder or a non-executable file by that name is passed over.
            if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
                ::access(candidate.c_str(), X_OK) == 0) {
                return candidate;
            }
        }
        begin = end + 1;
    }
    return std::nullopt;
}

}  // namespace rivaroz::platform::posix
