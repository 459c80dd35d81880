#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "explorer_window.h"
#include "frame_loop.h"
#include "picture_saver.h"
#include "picture_sizes.h"

namespace fractals {

struct PointerButtons {
    bool left = false;
    bool right = false;
    bool shift = false;
};

enum class PointerButton { kLeft, kRight, kOther };

struct KeyPress {
    bool escape = false;
    bool modifier = false;  // Shift, Control and the like, alone
    bool auto_repeat = false;
    bool control = false;  // held with the key
    char letter = 0;       // the key's letter, lower case, if it is one
};

// What input means in a fractal program, whatever the toolkit: the window
// turns its events into these calls (points in device pixels of the client
// area) and does what the controller asks through ExplorerWindow.
// Esc closes, Ctrl+C copies the picture, any other key moves on to the next
// fractal. Dragging orbits
// (left button) or pans (right button, or Shift), the wheel zooms towards the
// cursor, a double click switches full screen, a right click opens the menu.
class ExplorerController {
public:
    // `frame_ready` runs on the render thread; it should only ask for a repaint.
    // Frames and saved pictures are drawn on `gpu` when it is ready.
    ExplorerController(ExplorerWindow& window, int scene, std::function<void()> frame_ready,
                       FrameLoop::Timing timing = {}, std::shared_ptr<GpuPath> gpu = nullptr);
    ~ExplorerController();
    ExplorerController(const ExplorerController&) = delete;
    ExplorerController& operator=(const ExplorerController&) = delete;

    // Null once stopped.
    FrameLoop* loop() { return loop_.get(); }
    int scene() const;
    // Gives up a picture being saved and stops drawing: nothing is left to draw on.
    void stop();

    // Device pixels per point of the window's own coordinates: the click
    // slop is measured in the latter.
    void set_pixel_ratio(double ratio) { pixel_ratio_ = ratio; }
    void resized(int width, int height);
    void set_visible(bool visible);

    void button_pressed(PointerButton button, double x, double y);
    void pointer_moved(double x, double y, PointerButtons buttons);
    void button_released(PointerButton button, double x, double y);
    void double_clicked(PointerButton button);
    // The client area moved under a still pointer: no gesture.
    void pointer_moved_under(double x, double y) { drag_from_x_ = x, drag_from_y_ = y; }
    // Notches, positive away from the user.
    void wheel(double notches, double x, double y);
    void key_pressed(KeyPress key);

    std::vector<MenuItem> menu() const;
    void choose(MenuCommand command);
    void title_timer_elapsed();

    std::vector<PictureSize> picture_size_choices() const;
    bool saving() const { return saver_.busy(); }
    // Asks where, then draws the picture with four samples a pixel on a
    // thread of its own and writes it; progress shows in the title.
    void save_picture();
    void save_progress(int percent);
    void save_done();
    // Asks which saved picture, then opens its view.
    void open_view();
    // Returns to the view a saved picture (a PNG dropped on the window or
    // named on the command line, UTF-8 path) carries: its fractal, moment and
    // camera, paused. A file without one is told, and nothing changes.
    void open_view(const std::string& path);
    // The picture on screen at the window's size, on the clipboard.
    void copy_picture();
    // Asked to close: while a picture is being saved, whether to wait for
    // it, leave without it or stay. False while the window is to stay.
    bool may_close();

private:
    void show_scene(int scene);
    void show_scene_title();
    void toggle_pause();
    void show_save_failure(const std::string& reason);

    ExplorerWindow& window_;
    std::unique_ptr<FrameLoop> loop_;
    PictureSaver saver_;
    double pixel_ratio_ = 1.0;
    int width_ = 1, height_ = 1;
    double drag_from_x_ = 0, drag_from_y_ = 0, right_press_x_ = 0, right_press_y_ = 0;
    bool right_dragged_ = false;
    bool zoom_limit_shown_ = false;
    std::string save_title_, save_path_;
    bool close_after_save_ = false;  // asked to close, and chose to wait for the picture
};

}  // namespace fractals
