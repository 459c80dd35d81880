#pragma once

#include <cstdio>
#include <string>

namespace fractals {

// The file a test log appends its lines to. Each line is written whole and
// flushed at once: a reader polling the file never sees half a line.
class LogFile {
public:
    // The file named by the environment `variable`, opened for appending;
    // null when the variable is unset or empty or the file cannot be opened.
    static std::FILE* open_named_by(const char* variable);

    explicit LogFile(std::FILE* file) : file_(file) {}
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // `line` ends with its '\n'.
    void write(const std::string& line);

private:
    std::FILE* file_;
};

// A space and `value` with `digits` decimals, in the C locale whatever the
// program's is: Spanish would write commas.
void append_fixed(std::string& line, double value, int digits);

}  // namespace fractals
