#pragma once

#include <string>
#include <string_view>

namespace rivaroz::platform::windows {

// The program keeps its texts in UTF-8; Windows takes UTF-16.
std::wstring to_wide(std::string_view utf8);
std::string to_utf8(std::wstring_view wide);

}  // namespace rivaroz::platform::windows
