/*
 * Follows a log file that child programs append frame lines to. The constructor empties the file
 * in the temporary folder and puts its path in RIVAROZ_FRAME_LOG, which processes started
 * afterwards inherit. poll reads whatever was appended since the handle's last position and keeps
 * only complete "frame" lines. The line queries poll before they answer.
 */
#include "frame_log.h"

namespace rivaroz::wine_test {

namespace {

bool ends_with(const std::string& line, const std::string& word)
{
    return line.size() >= word.size() &&
           line.compare(line.size() - word.size(), word.size(), word) == 0;
}

}  // namespace

FrameLog::FrameLog(const std::wstring& name)
{
    wchar_t folder[MAX_PATH + 1] = {};
    // GetTempPathW returns the length without the terminator, so path_ is the folder followed
    // directly by `name`.
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    path_ = std::wstring(folder, length) + name;
    // The program appends while this reads.
    file_ = CreateFileW(path_.c_str(), GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    SetEnvironmentVariableW(L"RIVAROZ_FRAME_LOG", path_.c_str());
}

FrameLog::~FrameLog()
{
    if (opened()) CloseHandle(file_);
}

int FrameLog::poll()
{
    if (!opened()) return 0;
    int found = 0;
    char buffer[4096];
    DWORD got = 0;
    // A read that returns zero bytes marks the current end of the file. The loop stops there, and
    // a later poll resumes from that point. Every line taken from one read gets the same time.
    while (ReadFile(file_, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        const auto now = Clock::now();
        partial_.append(buffer, got);
        // A line without its end is still being written: not counted yet.
        std::size_t end;
        while ((end = partial_.find('\n')) != std::string::npos) {
            if (partial_.compare(0, 6, "frame ") == 0) {
                // Written in text mode: the line ends in "\r\n".
                const std::size_t length = end > 0 && partial_[end - 1] == '\r' ? end - 1 : end;
                lines_.push_back(partial_.substr(0, length));
                seen_.push_back(now);
                ++found;
            }
            partial_.erase(0, end + 1);
        }
    }
    return found;
}

const std::vector<std::string>& FrameLog::lines()
{
    poll();
    return lines_;
}

std::string FrameLog::last_frame()
{
    poll();
    return lines_.empty() ? std::string() : lines_.back();
}

bool FrameLog::last_frame_ends_with(const std::string& word)
{
    return ends_with(last_frame(), word);
}

std::size_t FrameLog::count_since(std::size_t mark, const char* state)
{
    // The state is matched with a leading space, so "finished" counts a line ending "... finished"
    // but not one ending "unfinished". A mark at or past the end counts nothing.
    const std::string ending = std::string(" ") + state;
    std::size_t count = 0;
    const std::vector<std::string>& all = lines();
    for (std::size_t i = mark; i < all.size(); ++i)
        if (ends_with(all[i], ending)) ++count;
    return count;
}

}  // namespace rivaroz::wine_test
