#include "log_file.h"

#include <charconv>
#include <cstdlib>

namespace fractals {

std::FILE* LogFile::open_named_by(const char* variable)
{
    const char* path = std::getenv(variable);
    if (path == nullptr || *path == '\0') return nullptr;
    return std::fopen(path, "a");
}

LogFile::~LogFile()
{
    std::fclose(file_);
}

void LogFile::write(const std::string& line)
{
    std::fputs(line.c_str(), file_);
    std::fflush(file_);
}

void append_fixed(std::string& line, double value, int digits)
{
    char text[32];
    const auto end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, digits).ptr;
    line += ' ';
    line.append(text, end);
}

}  // namespace fractals
