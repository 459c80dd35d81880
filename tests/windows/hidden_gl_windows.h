#pragma once

#include <windows.h>

#include "hidden_gl_window.h"

// How many of the GL contexts' hidden windows exist in this process now.
inline long long hidden_gl_windows()
{
    long long count = 0;
    for (HWND window = nullptr;
         (window = FindWindowExW(nullptr, window, fractals::kHiddenGlWindowClass, nullptr)) !=
         nullptr;)
        ++count;
    return count;
}
