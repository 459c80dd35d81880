#pragma once

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace rivaroz::wine_test {

// What one started stub wrote about itself (see record_start_win32.cpp).
using StubRecord = std::map<std::string, std::string>;

// The record's value for `key`, or "(missing)".
std::string field(const StubRecord& record, const std::string& key);

// The records folder shared with the stubs through RIVAROZ_STUB_RECORDS.
class StubRecords {
public:
    explicit StubRecords(std::wstring folder) : folder_(std::move(folder)) {}

    const std::wstring& folder() const { return folder_; }
    // The complete records: a file being replaced can be read empty.
    std::vector<StubRecord> read() const;
    void clear() const;
    // Waits until there are `count` records; returns them, however many.
    std::vector<StubRecord> wait_for(std::size_t count, std::chrono::milliseconds timeout) const;
    // While held, started stubs keep running.
    void hold(bool held) const;

private:
    std::wstring folder_;
};

}  // namespace rivaroz::wine_test
