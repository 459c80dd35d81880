#include "draw_log.h"

#include <charconv>
#include <cstdlib>
#include <string>

namespace fractals {

namespace {

// In the C locale whatever the program's is: Spanish would write commas.
void append(std::string& line, const char* word, double value, int digits)
{
    char text[32];
    const auto end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, digits).ptr;
    line += word;
    line += ' ';
    line.append(text, end);
}

}  // namespace

std::unique_ptr<DrawLog> DrawLog::from_environment()
{
    const char* path = std::getenv("RIVAROZ_DRAW_LOG");
    if (path == nullptr || *path == '\0') return nullptr;
    std::FILE* file = std::fopen(path, "a");
    if (file == nullptr) return nullptr;
    return std::make_unique<DrawLog>(file);
}

DrawLog::~DrawLog()
{
    std::fclose(file_);
}

void DrawLog::frame(double ended_ms, double took_ms, int width, int height, bool sharpening,
                    End end, double dropped_ms, double done)
{
    std::string line;
    append(line, "drew", ended_ms, 1);
    append(line, " took", took_ms, 1);
    line += ' ' + std::to_string(width) + 'x' + std::to_string(height);
    line += sharpening ? " sharpens" : " answers";
    line += end == End::kShown ? " shown" : end == End::kDropped ? " dropped" : " given-up";
    if (end == End::kDropped) {
        append(line, " at", dropped_ms, 1);
        append(line, " done", done, 3);
    }
    line += '\n';
    std::fputs(line.c_str(), file_);
    std::fflush(file_);
}

}  // namespace fractals
