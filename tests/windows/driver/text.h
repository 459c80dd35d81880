/*
 * Converts text between UTF-16 and UTF-8 through the Windows code-page calls, and lower-cases wide
 * strings so that paths can be compared without regard to case.
 */
#pragma once

#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <string>
#include <string_view>

namespace rivaroz::wine_test {

inline std::string utf8(std::wstring_view wide)
{
    // An empty input returns at once; a zero length passed to the conversion call counts as an
    // error there.
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    // The first call only measures the output, and the second fills a buffer of that size. Passing
    // an explicit input length means no terminating null is produced or counted.
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), length, nullptr, nullptr);
    return text;
}

inline std::wstring wide(std::string_view text)
{
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    // The same measure-then-fill pattern, in the other direction.
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring result(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, result.data(), length);
    return result;
}

// Windows compares paths without regard to letter case.
inline std::wstring lower(std::wstring text)
{
    // Works one character at a time; characters that towlower does not map are left unchanged.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](wchar_t c) { return std::towlower(c); });
    return text;
}

}  // namespace rivaroz::wine_test
