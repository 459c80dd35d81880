/*
 * Prints each check result as one line on stdout and keeps running counts of checks and failures.
 * Every expect_equal overload ends in expect, so each check is counted exactly once. stdout is
 * flushed after every line.
 */
#include "checks.h"

#include <cstdio>

#include "text.h"

namespace rivaroz::wine_test {

void Checks::section(std::string_view name)
{
    std::printf("\n== %.*s\n", static_cast<int>(name.size()), name.data());
    std::fflush(stdout);
}

bool Checks::expect(bool passed, std::string_view what, std::string_view detail)
{
    ++total_;
    if (!passed) ++failures_;
    // "ok  " is padded to the width of "FAIL", so the descriptions line up.
    std::printf("%s %.*s", passed ? "ok  " : "FAIL", static_cast<int>(what.size()), what.data());
    // The detail is printed only for failures, after a colon.
    if (!passed && !detail.empty())
        std::printf(": %.*s", static_cast<int>(detail.size()), detail.data());
    std::printf("\n");
    std::fflush(stdout);
    return passed;
}

bool Checks::expect_equal(std::string_view actual, std::string_view expected, std::string_view what)
{
    return expect(
        actual == expected, what,
        "got \"" + std::string(actual) + "\", expected \"" + std::string(expected) + "\"");
}

bool Checks::expect_equal(std::wstring_view actual, std::wstring_view expected,
                          std::string_view what)
{
    // Both wide strings are converted to UTF-8 first, so a failure's detail prints as UTF-8 text.
    return expect_equal(utf8(actual), utf8(expected), what);
}

bool Checks::expect_equal(long long actual, long long expected, std::string_view what)
{
    return expect(actual == expected, what,
                  "got " + std::to_string(actual) + ", expected " + std::to_string(expected));
}

}  // namespace rivaroz::wine_test
