/*
 * Reads a frame log the same way FrameLog does, but for a path given whole and without setting any
 * environment variable. It keeps only the last complete "frame" line and the time each frame line
 * was seen. A partial line waits in partial_ until its newline arrives.
 */
#include "frame_log_watch.h"

namespace rivaroz::wine_test {

FrameLogWatch::FrameLogWatch(std::wstring path) : path_(std::move(path))
{
    // The program appends while this reads.
    file_ = CreateFileW(path_.c_str(), GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

FrameLogWatch::~FrameLogWatch()
{
    if (opened()) CloseHandle(file_);
}

int FrameLogWatch::poll()
{
    if (!opened()) return 0;
    int found = 0;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file_, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        const auto now = Clock::now();
        partial_.append(buffer, got);
        std::size_t end;
        while ((end = partial_.find('\n')) != std::string::npos) {
            if (partial_.compare(0, 6, "frame ") == 0) {
                // Written in text mode: the line ends in "\r\n".
                const std::size_t length = end > 0 && partial_[end - 1] == '\r' ? end - 1 : end;
                last_frame_ = partial_.substr(0, length);
                frames_.push_back(now);
                ++found;
            }
            partial_.erase(0, end + 1);
        }
    }
    return found;
}

bool FrameLogWatch::last_frame_ends_with(const std::string& word) const
{
    // Before any frame is seen, last_frame_ is empty, so no non-empty word matches.
    return last_frame_.size() >= word.size() &&
           last_frame_.compare(last_frame_.size() - word.size(), word.size(), word) == 0;
}

}  // namespace rivaroz::wine_test
