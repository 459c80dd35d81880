#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "picture_format.h"
#include "picture_metadata.h"
#include "picture_saver.h"
#include "png_text.h"

namespace fractals {

enum class MenuCommand {
    kNextFractal,
    kPause,
    kFullScreen,
    kResetView,
    kSavePicture,
    kOpenView,
    kCopyPicture,
    kQuit
};

// One line of the explorer's menu; a separator has no command. The text is
// UTF-8; what follows a tab is the item's key or gesture.
struct MenuItem {
    bool separator = false;
    MenuCommand command = MenuCommand::kNextFractal;
    std::string text;
    bool enabled = true;
    bool checkable = false;
    bool checked = false;
};

struct SaveOffer {
    std::string proposed_name;            // UTF-8, no folder
    std::vector<std::string> file_types;  // one for each size offered, the first chosen
};

struct ChosenPicture {
    std::string path;  // UTF-8
    std::size_t file_type = 0;
};

enum class LeaveAnswer { kWait, kLeave, kStay };

// What leaving while a picture is being saved asks; a message box with
// buttons of its own names them, one with Yes/No/Cancel explains them.
inline constexpr const char* kLeaveQuestion =
    "Se está guardando una imagen. ¿Quiere esperar a que termine y salir después, o salir sin "
    "guardarla?";
inline constexpr const char* kLeaveQuestionYesNoCancel =
    "Se está guardando una imagen. ¿Quiere esperar a que termine y salir después?\n\nSí: "
    "esperar y salir. No: salir sin guardarla. Cancelar: seguir aquí.";
inline constexpr const char* kLeaveWait = "Esperar y salir";
inline constexpr const char* kLeaveWithout = "Salir sin guardarla";
inline constexpr const char* kLeaveStay = "Cancelar";

// What an ExplorerController asks of the window it runs in: only what the
// toolkit does. Points are in device pixels of the client area; texts UTF-8.
class ExplorerWindow {
public:
    virtual ~ExplorerWindow() = default;
    virtual void set_title(const std::string& title) = 0;
    virtual void show_menu(const std::vector<MenuItem>& items, double x, double y) = 0;
    // The menu's items changed while it is not open.
    virtual void menu_changed() {}
    virtual bool full_screen() const = 0;
    virtual void toggle_full_screen() = 0;
    // As the user closing it: may be refused (see ExplorerController::may_close).
    virtual void request_close() = 0;
    // Closes without asking.
    virtual void close_now() = 0;
    // ExplorerController::title_timer_elapsed once after `ms`, unless stopped.
    virtual void start_title_timer(int ms) = 0;
    virtual void stop_title_timer() = 0;
    virtual LocalTime local_time() const = 0;
    virtual std::optional<ChosenPicture> ask_where_to_save(const SaveOffer& offer) = 0;
    virtual std::variant<std::unique_ptr<PictureTarget>, std::string> open_picture_file(
        const std::string& path, PictureFormat format, const PictureTexts& texts) = 0;
    virtual void show_warning(const std::string& title, const std::string& text) = 0;
    virtual LeaveAnswer ask_leave_while_saving(const std::string& title) = 0;
    // From another thread: runs `task` on the window's own thread soon, or
    // never if the window goes first.
    virtual void post(std::function<void()> task) = 0;
    // The picture whose view to open (UTF-8 path): the system's open dialog,
    // titled "Abrir vista", in the folder pictures are saved to, showing PNG
    // files. Nothing when the user cancels.
    virtual std::optional<std::string> ask_which_view_to_open() { return std::nullopt; }
    // Puts `pixels` (0xAARRGGBB, rows of `width`, top first) on the system's
    // clipboard as a picture; the reason in Spanish, UTF-8, when it could not.
    virtual std::optional<std::string> put_picture_on_clipboard(
        const std::vector<std::uint32_t>& /*pixels*/, int /*width*/, int /*height*/)
    {
        return "este sistema no tiene portapapeles.";
    }
};

}  // namespace fractals
