/*
 * Reads the records that started stubs leave in a shared folder. Only files whose names begin with
 * a digit count as records, and each holds key=value lines that are parsed into a map. read keeps
 * a record only when it has a "show_window" key, which marks a finished file. wait_for reads the
 * folder again and again until enough records appear, clear deletes the record files, and hold
 * creates or removes a file named "hold" in the same folder.
 */
#include "stub_records.h"

#include <windows.h>

#include "desktop.h"

namespace rivaroz::wine_test {
namespace {

// Returns an empty string when the file cannot be opened. Because only read sharing is allowed,
// opening fails while another handle still has the file open for writing. The string is cut to the
// bytes actually read, so a short read leaves no trailing zeros.
std::string read_file(const std::wstring& path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::string content(static_cast<std::size_t>(GetFileSize(file, nullptr)), '\0');
    DWORD read = 0;
    ReadFile(file, content.data(), static_cast<DWORD>(content.size()), &read, nullptr);
    CloseHandle(file);
    content.resize(read);
    return content;
}

// Splits the text at '\n' and skips lines without '='. The key is everything before the first '=',
// so "a=b=c" gives key "a" and value "b=c". A later duplicate key overwrites an earlier one, and a
// '\r' before the newline stays in the value.
StubRecord parse(const std::string& content)
{
    StubRecord record;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        const std::string line = content.substr(start, end - start);
        if (const auto equals = line.find('='); equals != std::string::npos) {
            record[line.substr(0, equals)] = line.substr(equals + 1);
        }
        start = end + 1;
    }
    return record;
}

template <typename Visit>
void for_each_record_file(const std::wstring& folder, Visit visit)
{
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = found.cFileName;
        // The digit test skips the "hold" file as well as "." and "..".
        if (!name.empty() && name[0] >= L'0' && name[0] <= L'9') visit(folder + L"\\" + name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

}  // namespace

std::string field(const StubRecord& record, const std::string& key)
{
    const auto found = record.find(key);
    return found == record.end() ? "(missing)" : found->second;
}

std::vector<StubRecord> StubRecords::read() const
{
    std::vector<StubRecord> records;
    for_each_record_file(folder_, [&](const std::wstring& path) {
        StubRecord record = parse(read_file(path));
        // An empty or partly written file has no "show_window" key, so it is left out until it is
        // complete.
        if (record.count("show_window") != 0) records.push_back(std::move(record));
    });
    return records;
}

void StubRecords::clear() const
{
    for_each_record_file(folder_, [](const std::wstring& path) { DeleteFileW(path.c_str()); });
}

std::vector<StubRecord> StubRecords::wait_for(std::size_t count,
                                              std::chrono::milliseconds timeout) const
{
    std::vector<StubRecord> records;
    // The result of the wait is ignored: the last read is returned even when it holds fewer than
    // `count` records.
    wait_until(
        [&] {
            records = read();
            return records.size() >= count;
        },
        timeout);
    return records;
}

void StubRecords::hold(bool held) const
{
    const std::wstring hold = folder_ + L"\\hold";
    if (held) {
        // CREATE_ALWAYS makes an empty file, truncating any existing one, and the handle is closed
        // at once; only the file's existence matters.
        HANDLE file =
            CreateFileW(hold.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    } else {
        // When no hold file exists, the delete simply fails and nothing else changes.
        DeleteFileW(hold.c_str());
    }
}

}  // namespace rivaroz::wine_test
