#include <objbase.h>
#include <shellapi.h>
#include <windows.h>

#include "fractal_window.h"
#include "gpu_offer.h"
#include "gpu_path.h"
#include "picture_file.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show)
{
    // The save dialog is a COM object of the window's thread.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    // Made before the window and let go after it: by then the window's render
    // thread has ended, so the GPU is let go where nothing else binds it. The
    // context is made on the path's own thread (tenths of a second under
    // Wine), while the window opens and the CPU draws.
    const fractals::GpuPathInstallation gpu(fractals::gpu_context_maker(),
                                            fractals::GpuPathInstallation::MakerThread::kAny);
    fractals::FractalWindow window(instance, FRACTALS_START_SCENE, show, gpu.path());
    // A saved picture named on the command line: its view, as if dropped.
    int count = 0;
    if (LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count)) {
        if (count == 2) window.open_view(fractals::to_utf8(arguments[1]));
        LocalFree(arguments);
    }
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
