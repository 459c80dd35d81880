#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <thread>

namespace fractals {

inline constexpr wchar_t kHiddenGlWindowClass[] = L"RivarozHiddenGlWindow";

// A window that is never shown, whose device context has a pixel format with
// OpenGL: what a WGL context needs to be made and bound. It lives on a thread
// of its own, as Windows destroys a window when the thread that made it ends
// and the thread that asks for a context may be a short-lived one.
class HiddenGlWindow {
public:
    // The window, or null with `failure` saying why.
    static std::unique_ptr<HiddenGlWindow> open(std::string& failure);
    ~HiddenGlWindow();
    HiddenGlWindow(const HiddenGlWindow&) = delete;
    HiddenGlWindow& operator=(const HiddenGlWindow&) = delete;

    // Usable from any thread while the window lives.
    HDC dc() const { return dc_; }

private:
    HiddenGlWindow() = default;

    HWND window_ = nullptr;
    HDC dc_ = nullptr;
    DWORD thread_id_ = 0;
    std::thread thread_;
};

}  // namespace fractals
