#include "frame_log.h"

#include <windows.h>

#include <cstdio>

namespace rivaroz::wine_test {

FrameLog::FrameLog(const std::wstring& name)
{
    wchar_t folder[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, folder);
    path_ = std::wstring(folder) + name;
    DeleteFileW(path_.c_str());
    SetEnvironmentVariableW(L"RIVAROZ_FRAME_LOG", path_.c_str());
}

std::vector<std::string> FrameLog::lines() const
{
    std::vector<std::string> lines;
    std::FILE* file = _wfopen(path_.c_str(), L"rb");
    if (file == nullptr) return lines;
    std::string line;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line += static_cast<char>(c);
        }
    }
    // A line without its end is still being written: not counted yet.
    std::fclose(file);
    return lines;
}

std::size_t FrameLog::count_since(std::size_t mark, const char* state) const
{
    const std::string ending = std::string(" ") + state;
    std::size_t count = 0;
    const std::vector<std::string> all = lines();
    for (std::size_t i = mark; i < all.size(); ++i) {
        const std::string& line = all[i];
        if (line.size() >= ending.size() &&
            line.compare(line.size() - ending.size(), ending.size(), ending) == 0)
            ++count;
    }
    return count;
}

bool FrameLog::logged_since(std::size_t mark, const char* state) const
{
    return count_since(mark, state) > 0;
}

}  // namespace rivaroz::wine_test
