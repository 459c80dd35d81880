#include <objbase.h>
#include <windows.h>

#include "fractal_window.h"
#include "gpu_offer.h"
#include "gpu_path.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show)
{
    // The save dialog is a COM object of the window's thread.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    // Made before the window and let go after it: by then the window's render
    // thread has ended, so the GPU is let go where nothing else binds it.
    const fractals::GpuPathInstallation gpu(fractals::gpu_context_maker());
    fractals::FractalWindow window(instance, FRACTALS_START_SCENE, show);
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
