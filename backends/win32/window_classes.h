#pragma once

#include <windows.h>

namespace rivaroz::win32 {

// Registers the back end's window classes (forms and frame panels) for as
// long as it lives.
class WindowClasses {
public:
    explicit WindowClasses(HINSTANCE instance);
    ~WindowClasses();
    WindowClasses(const WindowClasses&) = delete;
    WindowClasses& operator=(const WindowClasses&) = delete;

private:
    HINSTANCE instance_;
};

}  // namespace rivaroz::win32
