#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "explorer_controller.h"
#include "frame_painting.h"
#include "full_screen.h"
#include "window_state.h"

namespace fractals {

// The window of a fractal program on Windows: turns its messages into the
// ExplorerController's events, paints its frames and shows its menu and
// dialogs. Its window procedure finds it through GWLP_USERDATA.
class FractalWindow : private ExplorerWindow {
public:
    // `show` is the show state the program was started with. Draws on `gpu`
    // when it is ready, else on the CPU.
    FractalWindow(HINSTANCE instance, int scene, int show, std::shared_ptr<GpuPath> gpu = nullptr);
    ~FractalWindow() override;
    FractalWindow(const FractalWindow&) = delete;
    FractalWindow& operator=(const FractalWindow&) = delete;

    // Returns to the view a saved picture carries (UTF-8 path), or says why not.
    void open_view(const std::string& path) { controller_->open_view(path); }

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT handle_mouse(UINT message, WPARAM wparam, LPARAM lparam);
    void paint();
    // Nothing is drawn for a window minimised, hidden or off every screen.
    void update_visibility(bool shown);

    void set_title(const std::string& title) override;
    void show_menu(const std::vector<MenuItem>& items, double x, double y) override;
    bool full_screen() const override { return full_screen_.on(); }
    void toggle_full_screen() override;
    void request_close() override { SendMessageW(window_, WM_CLOSE, 0, 0); }
    void close_now() override { DestroyWindow(window_); }
    void start_title_timer(int ms) override;
    void stop_title_timer() override;
    LocalTime local_time() const override { return local_time_now(); }
    std::optional<ChosenPicture> ask_where_to_save(const SaveOffer& offer) override;
    std::variant<std::unique_ptr<PictureTarget>, std::string> open_picture_file(
        const std::string& path, PictureFormat format, const PictureTexts& texts) override;
    void show_warning(const std::string& title, const std::string& text) override;
    LeaveAnswer ask_leave_while_saving(const std::string& title) override;
    void post(std::function<void()> task) override;
    std::optional<std::string> ask_which_view_to_open() override;
    std::optional<std::string> put_picture_on_clipboard(const std::vector<std::uint32_t>& pixels,
                                                        int width, int height) override;

    HWND window_ = nullptr;
    std::unique_ptr<ExplorerController> controller_;
    FullScreen full_screen_;
    FramePainter frame_painter_;
};

}  // namespace fractals
