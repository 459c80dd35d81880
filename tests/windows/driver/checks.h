#pragma once

#include <string>
#include <string_view>

namespace rivaroz::wine_test {

// Prints one line per check ("ok" or "FAIL") and counts the failures.
class Checks {
public:
    void section(std::string_view name);
    // Returns `passed`, so that a check can guard the ones that depend on it.
    bool expect(bool passed, std::string_view what, std::string_view detail = {});
    bool expect_equal(std::string_view actual, std::string_view expected, std::string_view what);
    bool expect_equal(std::wstring_view actual, std::wstring_view expected, std::string_view what);
    bool expect_equal(long long actual, long long expected, std::string_view what);
    int failures() const { return failures_; }
    int total() const { return total_; }

private:
    int failures_ = 0;
    int total_ = 0;
};

}  // namespace rivaroz::wine_test
