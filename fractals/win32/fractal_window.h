#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "frame_loop.h"
#include "picture_saver.h"
#include "picture_sizes.h"

namespace fractals {

// The window of a fractal program on Windows: shows frames from a FrameLoop,
// Esc closes it, any other key moves on to the next fractal. Dragging orbits
// (left button) or pans (right button, or Shift), the wheel zooms towards the
// cursor, a double click switches full screen, a right click opens a menu.
// Its window procedure finds it through GWLP_USERDATA.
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
    void on_mouse_move(WPARAM buttons, int x, int y);
    void on_wheel(WPARAM wparam, LPARAM lparam);
    // "límite de acercamiento" in the title for a moment: the wheel was refused.
    void show_zoom_limit();
    void show_menu(int x, int y);
    void toggle_pause();
    void toggle_full_screen();
    // Asks where and at which size, then draws the picture with four samples
    // a pixel on a thread of its own and writes it; progress shows in the title.
    void save_picture();
    void show_save_progress(int percent);
    void picture_saved();
    void show_save_failure(const std::string& reason);
    // Closing while a picture is being saved asks whether to wait for it,
    // leave without it or stay; false while the window is to stay.
    bool may_close();
    // Nothing is drawn for a window minimised, hidden or off every screen.
    void update_visibility(bool shown);

    HWND window_ = nullptr;
    std::unique_ptr<FrameLoop> loop_;
    POINT drag_from_{}, right_press_{};
    bool right_dragged_ = false;
    bool full_screen_ = false;
    WINDOWPLACEMENT placement_{};  // where the window was before full screen
    PictureSaver saver_;
    std::wstring save_path_, save_title_;
    bool close_after_save_ = false;  // asked to close, and chose to wait for the picture
};

}  // namespace fractals
