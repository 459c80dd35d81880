#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace rivaroz::platform::posix {

// The first executable file called `name` in the folders of `search_path`
// (a PATH value, folders separated by ':'; empty entries are skipped).
std::optional<std::filesystem::path> find_on_search_path(std::string_view name,
                                                         std::string_view search_path);

}  // namespace rivaroz::platform::posix
