#include "let_go_hold.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace fractals {

std::chrono::milliseconds let_go_hold(const char* text)
{
    if (text == nullptr) return kLetGoAfter;
    const char* end = text + std::strlen(text);
    int ms = 0;
    const auto [stop, error] = std::from_chars(text, end, ms);
    if (error != std::errc{} || stop != end || stop == text || ms <= 0) return kLetGoAfter;
    return std::chrono::milliseconds(ms);
}

std::chrono::milliseconds let_go_hold_from_environment()
{
    return let_go_hold(std::getenv("RIVAROZ_LET_GO_MS"));
}

}  // namespace fractals
