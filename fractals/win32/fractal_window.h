#pragma once

#include <windows.h>

#include <memory>

#include "frame_loop.h"

namespace fractals {

// The window of a fractal program on Windows: shows frames from a FrameLoop,
// Esc closes it, any other key moves on to the next fractal. Its window
// procedure finds it through GWLP_USERDATA.
class FractalWindow {
public:
    // `show` is the show state the program was started with.
    FractalWindow(HINSTANCE instance, int scene, int show);
    ~FractalWindow();
    FractalWindow(const FractalWindow&) = delete;
    FractalWindow& operator=(const FractalWindow&) = delete;

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);
    void paint();
    void on_key(WPARAM key, LPARAM flags);
    void show_scene(int scene);

    HWND window_ = nullptr;
    std::unique_ptr<FrameLoop> loop_;
};

}  // namespace fractals
