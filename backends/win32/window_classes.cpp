/*
 * Registers the form and frame-panel window classes in the constructor and unregisters them in
 * reverse order in the destructor. The classes therefore last exactly as long as the WindowClasses
 * object. The form class dispatches to Win32NativeWindow::procedure and the panel class to
 * frame_panel_procedure.
 */
#include "backends/win32/window_classes.h"

#include <stdexcept>

#include "backends/win32/win32_native_window.h"
#include "backends/win32/frame_panel.h"

namespace rivaroz::win32 {
namespace {

void register_class(HINSTANCE instance, const wchar_t* name, WNDPROC procedure)
{
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = procedure;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    window_class.lpszClassName = name;
    // A registration failure throws, so the constructor never returns with a class left
    // unregistered.
    if (RegisterClassExW(&window_class) == 0) {
        throw std::runtime_error("could not register a window class");
    }
}

}  // namespace

WindowClasses::WindowClasses(HINSTANCE instance) : instance_(instance)
{
    register_class(instance, kFormClass, Win32NativeWindow::procedure);
    register_class(instance, kFramePanelClass, frame_panel_procedure);
}

WindowClasses::~WindowClasses()
{
    UnregisterClassW(kFramePanelClass, instance_);
    UnregisterClassW(kFormClass, instance_);
}

}  // namespace rivaroz::win32
