/*
 * Turns toolkit-neutral input calls into FrameLoop camera, pause and scene changes, and into
 * requests to the window through ExplorerWindow. The controller owns the FrameLoop and a
 * PictureSaver; after stop() the loop is null, so handlers check loop_ first. Saving runs in
 * steps: save_picture asks where and opens the file, and the saver posts progress and completion
 * back to the window's thread, where save_progress and save_done update the title and finish. The
 * title has three writers: the scene name, the zoom-limit notice on a one-shot timer, and save
 * progress, which takes precedence while the saver is busy.
 */
#include "explorer_controller.h"

#include <algorithm>
#include <cmath>

#include "catalog.h"
#include "saved_view.h"
#include "window_picture.h"

namespace fractals {

namespace {

// A right-button press that moves less than this (in the window's points) is a click.
constexpr double kClickSlop = 4.0;
// How long the title says the wheel reached the nearest the camera may come.
constexpr int kZoomLimitTitleMs = 1500;

std::string title_of(int scene)
{
    return std::string(scene_info(scene).title);
}

}  // namespace

// saver_ comes after loop_ in the member list, so the loop gets a copy of `gpu` before the saver
// takes it by move; swapping their order would leave the loop a null pointer.
ExplorerController::ExplorerController(ExplorerWindow& window, int scene,
                                       std::function<void()> frame_ready, FrameLoop::Timing timing,
                                       std::shared_ptr<GpuPath> gpu)
    : window_(window),
      loop_(std::make_unique<FrameLoop>(scene, std::move(frame_ready), 0, std::move(timing), gpu)),
      saver_(std::move(gpu))
{
    window_.set_title(title_of(scene));
}

ExplorerController::~ExplorerController()
{
    stop();
}

void ExplorerController::stop()
{
    saver_.abandon();
    loop_.reset();
}

int ExplorerController::scene() const
{
    // Once stopped, 0 stands for the first scene.
    return loop_ ? loop_->scene() : 0;
}

void ExplorerController::resized(int width, int height)
{
    // Kept at least 1 for the picture sizes offered; the loop gets the raw values and clamps them
    // itself.
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    if (loop_) loop_->resize(width, height);
}

void ExplorerController::set_visible(bool visible)
{
    if (loop_) loop_->set_visible(visible);
}

void ExplorerController::button_pressed(PointerButton button, double x, double y)
{
    // Every press resets the drag origin, so the first move after it is measured from the press
    // point and not from an older position.
    drag_from_x_ = x;
    drag_from_y_ = y;
    if (button == PointerButton::kRight) {
        right_press_x_ = x;
        right_press_y_ = y;
        right_dragged_ = false;
    }
}

void ExplorerController::pointer_moved(double x, double y, PointerButtons buttons)
{
    if (!loop_) return;
    // Deltas are per event: a press at x 0 followed by moves to 10 and 15 gives dx 10, then 5.
    const auto dx = static_cast<float>(x - drag_from_x_), dy = static_cast<float>(y - drag_from_y_);
    drag_from_x_ = x;
    drag_from_y_ = y;
    // Distance is measured from the press, summed over both axes; with a pixel ratio of 2 the
    // press counts as a drag beyond 8 device pixels, and it stays a drag until the next right
    // press.
    if (buttons.right &&
        std::abs(x - right_press_x_) + std::abs(y - right_press_y_) > kClickSlop * pixel_ratio_)
        right_dragged_ = true;
    // Right button, or left with Shift, pans; plain left orbits; with no button the origin is
    // still tracked but nothing moves.
    if (buttons.right || (buttons.left && buttons.shift))
        loop_->pan(dx, dy);
    else if (buttons.left)
        loop_->orbit(dx, dy);
}

void ExplorerController::button_released(PointerButton button, double x, double y)
{
    // Only a right release that stayed within the slop opens the menu, at the release point.
    if (button == PointerButton::kRight && !right_dragged_) window_.show_menu(menu(), x, y);
}

void ExplorerController::double_clicked(PointerButton button)
{
    if (button == PointerButton::kLeft) window_.toggle_full_screen();
}

void ExplorerController::wheel(double notches, double x, double y)
{
    // The camera is asked to zoom first; only a zoom that stopped at the nearest point goes on to
    // show the notice.
    if (!loop_ ||
        !loop_->zoom(static_cast<float>(notches), static_cast<float>(x), static_cast<float>(y)))
        return;
    if (saver_.busy()) return;  // the title shows the saving's progress
    window_.set_title(title_of(loop_->scene()) + " — límite de acercamiento");
    zoom_limit_shown_ = true;
    // title_timer_elapsed puts back the plain title after 1.5 s.
    window_.start_title_timer(kZoomLimitTitleMs);
}

void ExplorerController::title_timer_elapsed()
{
    window_.stop_title_timer();
    zoom_limit_shown_ = false;
    // While saving, save_progress owns the title and save_done restores it.
    if (loop_ && !saver_.busy()) window_.set_title(title_of(loop_->scene()));
}

void ExplorerController::key_pressed(KeyPress key)
{
    // Esc goes through request_close even when stopped, so may_close can still hold the window
    // while a picture is being saved.
    if (key.escape) {
        window_.request_close();
        return;
    }
    // A held key would race through the fractals; modifiers alone are not a choice.
    if (key.auto_repeat || key.modifier || !loop_) return;
    // Only Ctrl+C is a command; any other Control combination, Ctrl+V for one, falls through to
    // the next fractal.
    if (key.control && key.letter == 'c') {
        copy_picture();
        return;
    }
    show_scene(next_scene(loop_->scene()));
}

std::vector<MenuItem> ExplorerController::menu() const
{
    // Both a pause and a held camera freeze time, so either shows the item as Continuar.
    const bool still = loop_ && (loop_->paused() || loop_->camera_held());
    // Fields in order: separator, command, text, enabled, checkable, checked; the separator's
    // command is never chosen.
    return {
        {false, MenuCommand::kNextFractal, "Siguiente fractal\tCualquier tecla"},
        {false, MenuCommand::kPause, still ? "Continuar" : "Pausa", loop_ != nullptr},
        {false, MenuCommand::kFullScreen, "Pantalla completa\tDoble clic", true, true,
         window_.full_screen()},
        {false, MenuCommand::kResetView, "Restablecer vista"},
        {false, MenuCommand::kSavePicture, "Guardar imagen…", !saver_.busy()},
        {false, MenuCommand::kOpenView, "Abrir vista…", loop_ != nullptr},
        {false, MenuCommand::kCopyPicture, "Copiar imagen\tCtrl+C", loop_ != nullptr},
        {true, MenuCommand::kQuit, {}},
        {false, MenuCommand::kQuit, "Salir\tEsc"},
    };
}

void ExplorerController::choose(MenuCommand command)
{
    switch (command) {
    case MenuCommand::kNextFractal:
        if (loop_) show_scene(next_scene(loop_->scene()));
        break;
    case MenuCommand::kPause: toggle_pause(); break;
    case MenuCommand::kFullScreen: window_.toggle_full_screen(); break;
    case MenuCommand::kResetView:
        if (loop_) loop_->reset_view();
        break;
    case MenuCommand::kSavePicture: save_picture(); break;
    case MenuCommand::kOpenView: open_view(); break;
    case MenuCommand::kCopyPicture: copy_picture(); break;
    case MenuCommand::kQuit: window_.request_close(); break;
    }
}

void ExplorerController::toggle_pause()
{
    if (!loop_) return;
    // Continuing a held camera lets it go as well, so the animation carries on from the user's
    // view; pausing leaves the camera as it is.
    if (loop_->paused() || loop_->camera_held()) {
        loop_->let_go();
        loop_->set_paused(false);
    } else {
        loop_->set_paused(true);
    }
}

void ExplorerController::show_scene_title()
{
    // Drops the zoom-limit notice and its timer before the title changes.
    if (zoom_limit_shown_) window_.stop_title_timer();
    zoom_limit_shown_ = false;
    if (loop_) window_.set_title(title_of(loop_->scene()));
}

void ExplorerController::show_scene(int scene)
{
    // Callers check loop_ first: key_pressed and choose both return when it is null.
    loop_->set_scene(scene);
    show_scene_title();
}

std::vector<PictureSize> ExplorerController::picture_size_choices() const
{
    // The window's own size in device pixels, as it is drawn; the larger
    // sizes are pixels of the file and are not scaled with the screen.
    return picture_sizes_from_environment({width_, height_});
}

void ExplorerController::save_picture()
{
    if (!loop_ || saver_.busy()) return;
    // Any zoom-limit notice goes before the save's progress takes over the title.
    show_scene_title();
    // Drawn at the moment the texts tell, so that opening it draws it again.
    const FrameLoop::Moment moment = as_written(loop_->moment());
    const std::string title = title_of(loop_->scene());
    const std::vector<PictureSize> sizes = picture_size_choices();
    // file_types[i] describes sizes[i], so the chosen filter index picks the size.
    SaveOffer offer{picture_file_name(title, window_.local_time()), {}};
    for (std::size_t i = 0; i < sizes.size(); ++i)
        offer.file_types.push_back(picture_size_filter(sizes, i));
    const std::optional<ChosenPicture> choice = window_.ask_where_to_save(offer);
    // The dialog blocks, and the loop may have been stopped while it was open.
    if (!choice || !loop_) return;
    // A name with another picture format's extension is saved in that format.
    const PicturePath<char> chosen = picture_path(choice->path);
    // Kept for the progress title and failure message, which run later on the window thread.
    save_path_ = chosen.path;
    save_title_ = title;
    // The file is made before anything is drawn: a folder that cannot be
    // written is told at once, not after the whole picture.
    auto opened =
        window_.open_picture_file(chosen.path, chosen.format, picture_texts(title, moment));
    if (const std::string* failure = std::get_if<std::string>(&opened)) {
        show_save_failure(*failure);
        return;
    }
    // The chosen type is clamped to the last size offered. Progress and completion are called on
    // the saver's thread and hop to the window thread through post, which drops them if the window
    // has gone.
    saver_.start(
        moment, sizes[std::min(choice->file_type, sizes.size() - 1)],
        std::move(std::get<std::unique_ptr<PictureTarget>>(opened)),
        [this](int percent) { window_.post([this, percent] { save_progress(percent); }); },
        [this] { window_.post([this] { save_done(); }); });
    // Shows 0 % at once and lets the menu grey out its save item.
    save_progress(0);
    window_.menu_changed();
}

void ExplorerController::save_progress(int percent)
{
    if (!saver_.busy()) return;  // given up or done meanwhile
    window_.set_title(save_title_ + " — guardando imagen " + std::to_string(percent) + " %");
}

void ExplorerController::save_done()
{
    if (!saver_.busy()) return;  // given up meanwhile
    // finish gives a failure reason, or nothing when the file was written.
    const std::optional<std::string> failure = saver_.finish();
    window_.menu_changed();
    if (loop_) window_.set_title(title_of(loop_->scene()));
    if (failure) show_save_failure(*failure);
    // A close deferred by choosing to wait in may_close happens now, without asking again.
    if (close_after_save_) {
        close_after_save_ = false;
        window_.close_now();
    }
}

void ExplorerController::show_save_failure(const std::string& reason)
{
    window_.show_warning(save_title_, "No se pudo guardar la imagen " + save_path_ + ": " + reason);
}

void ExplorerController::open_view()
{
    if (!loop_) return;
    if (const std::optional<std::string> path = window_.ask_which_view_to_open()) open_view(*path);
}

void ExplorerController::open_view(const std::string& path)
{
    if (!loop_) return;
    // Either the moment the picture carries or a reason it has none.
    const SavedView view = read_saved_view_file(path);
    if (const std::string* failure = std::get_if<std::string>(&view)) {
        window_.show_warning(title_of(loop_->scene()), *failure);
        return;
    }
    loop_->show_moment(std::get<FrameLoop::Moment>(view));
    // The view may be of another fractal, so the title is read again, unless the save's progress
    // owns it.
    if (!saver_.busy()) show_scene_title();
    window_.menu_changed();
}

void ExplorerController::copy_picture()
{
    if (!loop_) return;
    WindowPicture picture;
    // The frame is converted to window size inside the callback, while with_front_frame holds it.
    loop_->with_front_frame([&](const Frame& frame) { picture = at_window_size(frame); });
    if (picture.pixels.empty()) return;  // nothing drawn yet
    if (const auto failure =
            window_.put_picture_on_clipboard(picture.pixels, picture.width, picture.height))
        window_.show_warning(title_of(loop_->scene()), "No se pudo copiar la imagen: " + *failure);
}

// Leave abandons the save and closes, Wait closes later from save_done, Stay keeps the window;
// only the first returns true.
bool ExplorerController::may_close()
{
    if (!saver_.busy()) return true;
    if (close_after_save_) return false;  // already waiting for it
    const LeaveAnswer answer = window_.ask_leave_while_saving(save_title_);
    if (answer == LeaveAnswer::kLeave) {
        saver_.abandon();
        window_.menu_changed();
        return true;
    }
    if (answer == LeaveAnswer::kWait) {
        if (!saver_.busy()) return true;  // done while the question was open
        close_after_save_ = true;
    }
    return false;
}

}  // namespace fractals
