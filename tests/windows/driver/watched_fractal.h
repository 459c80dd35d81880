#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "frame_log.h"
#include "launcher_process.h"

namespace rivaroz::wine_test {

// A fractal program started with a frame log (RIVAROZ_FRAME_LOG) of its own
// in the temporary folder, which this follows.
class WatchedFractal {
public:
    // `let_go_ms` sets RIVAROZ_LET_GO_MS when not empty.
    WatchedFractal(const std::wstring& program, const std::wstring& let_go_ms = {});

    bool started() const { return process_->started(); }
    LauncherProcess& process() { return *process_; }
    FrameLog& log() { return *log_; }

    // Its window, captioned "Fractal ...", once shown; nullptr after `timeout`.
    HWND wait_for_window(std::chrono::milliseconds timeout);
    HWND window() const { return window_; }
    POINT centre() const;
    // Until the last frame in the log satisfies `condition`.
    bool wait_for_frame(const std::function<bool(const std::string&)>& condition,
                        std::chrono::milliseconds timeout);
    bool wait_finished(std::chrono::milliseconds timeout);
    // "Pausa" or "Continuar", the context menu's second item, taken with the
    // keys; false when the menu does not open or does not close.
    bool toggle_pause();
    // Pauses the animation, trying the menu again where a key went astray
    // (the picture then keeps moving); false when it keeps moving.
    bool pause();
    // Sets the window's client area to this size.
    void resize_client(int width, int height);

private:
    std::unique_ptr<FrameLog> log_;
    std::unique_ptr<LauncherProcess> process_;
    HWND window_ = nullptr;
};

}  // namespace rivaroz::wine_test
