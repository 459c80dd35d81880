/*
 * A Win32 top-level window for an ExplorerController. Input, size, visibility, drop and timer
 * messages go to the controller, and the loop's front frame is painted on WM_PAINT. The controller
 * calls back through the methods at the end, which pass this window's handle to the dialog, menu
 * and clipboard helpers. The object is stored in GWLP_USERDATA during WM_NCCREATE; until
 * controller_ exists, messages go to DefWindowProc. Other threads reach the window's thread
 * through post, and shutdown stops the controller before the handle is let go.
 */
#include "fractal_window.h"

#include <objbase.h>
#include <windowsx.h>

#include <stdexcept>
#include <string>

#include "clipboard.h"
#include "frame_painting.h"
#include "open_dialog.h"
#include "picture_file.h"
#include "popup_menu.h"
#include "save_dialog.h"
#include "window_class.h"
#include "window_state.h"

namespace fractals {

namespace {

// Timer ids, kept distinct so WM_TIMER can tell the title timer from the cover check.
constexpr UINT_PTR kTitleTimer = 2;
// Windows tells no window that others cover it: it is asked now and then.
constexpr UINT_PTR kCoverCheckTimer = 3;
constexpr UINT kCoverCheckMs = 500;
// From another thread: a task to run here (lparam, a std::function made with new).
constexpr UINT kRunTask = WM_APP + 1;

}  // namespace

// The class is registered first, and the client size is grown into an outer size that includes the
// frame for the window style.
FractalWindow::FractalWindow(HINSTANCE instance, int scene, int show, std::shared_ptr<GpuPath> gpu)
{
    register_window_class(instance, procedure);
    const SIZE client_size = opening_client_size();
    RECT outer{0, 0, client_size.cx, client_size.cy};
    AdjustWindowRectEx(&outer, WS_OVERLAPPEDWINDOW, FALSE, 0);
    // Passing `this` lets procedure set window_ during WM_NCCREATE, before CreateWindowExW
    // returns; the check below relies on that.
    CreateWindowExW(0, kFractalWindowClass, L"", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                    outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr, instance,
                    this);
    if (window_ == nullptr) throw std::runtime_error("could not create the window");
    // From the render thread: only ask for a repaint, which the window's own
    // thread carries out. The loop stops before the window goes.
    controller_ = std::make_unique<ExplorerController>(
        static_cast<ExplorerWindow&>(*this), scene,
        [window = window_] { InvalidateRect(window, nullptr, FALSE); }, FrameLoop::Timing{},
        std::move(gpu));
    // The WM_SIZE sent during creation came before controller_ existed and went to DefWindowProc,
    // so the first size is given here by hand.
    RECT client{};
    GetClientRect(window_, &client);
    controller_->resized(client.right, client.bottom);
    // A saved picture dropped on the window opens its view.
    DragAcceptFiles(window_, TRUE);
    ShowWindow(window_, show);
    // Every 500 ms the cover check re-reads visibility, since no message reports that other
    // windows cover this one.
    SetTimer(window_, kCoverCheckTimer, kCoverCheckMs, nullptr);
}

FractalWindow::~FractalWindow()
{
    // The render loop stops before the handle goes, so its repaint callback cannot reach a
    // destroyed window.
    if (controller_) controller_->stop();
    if (window_ != nullptr) {
        // Clearing the pointer sends messages raised during DestroyWindow to DefWindowProc instead
        // of to an object being destroyed.
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

LRESULT CALLBACK FractalWindow::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_NCCREATE) {
        auto* self = static_cast<FractalWindow*>(
            reinterpret_cast<const CREATESTRUCTW*>(lparam)->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<FractalWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Messages go to handle only when the object is stored and its controller exists.
    return self != nullptr && self->controller_ ? self->handle(message, wparam, lparam)
                                                : DefWindowProcW(window, message, wparam, lparam);
}

LRESULT FractalWindow::handle(UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_ERASEBKGND: return 1;  // every pixel is painted from the frame
    case WM_PAINT: paint(); return 0;
    case WM_DPICHANGED: {
        // Moved to a screen of another scale: the size Windows proposes keeps
        // the window's apparent size.
        const auto* proposed = reinterpret_cast<const RECT*>(lparam);
        SetWindowPos(window_, nullptr, proposed->left, proposed->top,
                     proposed->right - proposed->left, proposed->bottom - proposed->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_SIZE:
        // A minimized window reports a size of zero, so the controller keeps its last size.
        if (LOWORD(lparam) > 0 && HIWORD(lparam) > 0) {
            controller_->resized(LOWORD(lparam), HIWORD(lparam));
            // At once, not when the queue gets round to it: what a grown window
            // shows meanwhile is the last frame stretched, never a blank.
            RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        }
        update_visibility(wparam != SIZE_MINIMIZED && IsWindowVisible(window_));
        return 0;
    case WM_SHOWWINDOW: update_visibility(wparam != FALSE); return 0;
    case WM_WINDOWPOSCHANGED:
        // Moved off every screen, or back: DefWindowProc goes on to WM_SIZE.
        update_visibility(IsWindowVisible(window_) != FALSE);
        return DefWindowProcW(window_, message, wparam, lparam);
    case WM_CLOSE:
        // The controller can refuse closing, for example after asking during a save; only a yes
        // destroys the window.
        if (controller_->may_close()) DestroyWindow(window_);
        return 0;
    case WM_KEYDOWN: controller_->key_pressed(key_press(wparam, lparam)); return 0;
    case WM_DROPFILES:
        // dropped_file gives a path or nothing; nothing leaves the drop unanswered.
        if (const auto path = dropped_file(reinterpret_cast<HDROP>(wparam)))
            controller_->open_view(*path);
        return 0;
    case WM_TIMER:
        if (wparam == kTitleTimer) controller_->title_timer_elapsed();
        if (wparam == kCoverCheckTimer) update_visibility(IsWindowVisible(window_) != FALSE);
        return 0;
    case kRunTask: {
        // The unique_ptr takes ownership of the function that post allocated and deletes it once
        // it has run, or if it throws.
        const std::unique_ptr<std::function<void()>> task(
            reinterpret_cast<std::function<void()>*>(lparam));
        (*task)();
        return 0;
    }
    case WM_DESTROY:
        controller_->stop();
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        // Clearing window_ stops the destructor from destroying the window a second time, and
        // PostQuitMessage ends the message loop.
        window_ = nullptr;
        PostQuitMessage(0);
        return 0;
    default: return handle_mouse(message, wparam, lparam);
    }
}

LRESULT FractalWindow::handle_mouse(UINT message, WPARAM wparam, LPARAM lparam)
{
    // The signed macros keep coordinates negative while a captured pointer is left of or above the
    // window.
    const double x = GET_X_LPARAM(lparam), y = GET_Y_LPARAM(lparam);
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        // Capture keeps mouse moves arriving while the pointer is dragged outside the window.
        SetCapture(window_);
        controller_->button_pressed(
            message == WM_LBUTTONDOWN ? PointerButton::kLeft : PointerButton::kRight, x, y);
        return 0;
    case WM_MOUSEMOVE:
        controller_->pointer_moved(
            x, y,
            {(wparam & MK_LBUTTON) != 0, (wparam & MK_RBUTTON) != 0, (wparam & MK_SHIFT) != 0});
        return 0;
    case WM_LBUTTONUP:
        // Capture stays while the other button is still down.
        if ((wparam & MK_RBUTTON) == 0) ReleaseCapture();
        return 0;
    case WM_RBUTTONUP:
        if ((wparam & MK_LBUTTON) == 0) ReleaseCapture();
        controller_->button_released(PointerButton::kRight, x, y);
        return 0;
    case WM_LBUTTONDBLCLK: {
        controller_->double_clicked(PointerButton::kLeft);
        // The client area moved under the cursor with the frame: a move with
        // the button still down must not turn the camera by that shift.
        POINT cursor{};
        if (GetCursorPos(&cursor) && ScreenToClient(window_, &cursor))
            controller_->pointer_moved_under(cursor.x, cursor.y);
        return 0;
    }
    case WM_MOUSEWHEEL: {
        // Wheel messages carry screen coordinates, unlike the other mouse messages.
        POINT at{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};  // screen coordinates
        ScreenToClient(window_, &at);
        // One notch is 1.0: a delta of -240 becomes -2.0.
        controller_->wheel(static_cast<double>(GET_WHEEL_DELTA_WPARAM(wparam)) / WHEEL_DELTA, at.x,
                           at.y);
        return 0;
    }
    default: return DefWindowProcW(window_, message, wparam, lparam);
    }
}

void FractalWindow::paint()
{
    PAINTSTRUCT paint_info{};
    HDC target = BeginPaint(window_, &paint_info);
    RECT client{};
    GetClientRect(window_, &client);
    // With no loop, the paint only validates the window, and the background is never erased.
    if (FrameLoop* loop = controller_->loop())
        loop->with_front_frame(
            [&](const Frame& frame) { frame_painter_.paint(target, client, frame); });
    EndPaint(window_, &paint_info);
}

void FractalWindow::set_title(const std::string& title)
{
    SetWindowTextW(window_, from_utf8(title).c_str());
}

void FractalWindow::show_menu(const std::vector<MenuItem>& items, double x, double y)
{
    const std::optional<MenuCommand> chosen =
        track_popup_menu(window_, items, {static_cast<LONG>(x), static_cast<LONG>(y)});
    if (chosen) controller_->choose(*chosen);
}

void FractalWindow::toggle_full_screen()
{
    full_screen_.toggle(window_);
}

void FractalWindow::start_title_timer(int ms)
{
    SetTimer(window_, kTitleTimer, static_cast<UINT>(ms), nullptr);
}

void FractalWindow::stop_title_timer()
{
    KillTimer(window_, kTitleTimer);
}

std::optional<ChosenPicture> FractalWindow::ask_where_to_save(const SaveOffer& offer)
{
    return fractals::ask_where_to_save(window_, offer);
}

std::variant<std::unique_ptr<PictureTarget>, std::string> FractalWindow::open_picture_file(
    const std::string& path, PictureFormat format, const PictureTexts& texts)
{
    return fractals::open_picture_file(from_utf8(path), format, texts);
}

void FractalWindow::show_warning(const std::string& title, const std::string& text)
{
    fractals::show_warning(window_, title, text);
}

LeaveAnswer FractalWindow::ask_leave_while_saving(const std::string& title)
{
    return fractals::ask_leave_while_saving(window_, title);
}

void FractalWindow::post(std::function<void()> task)
{
    auto* posted = new std::function<void()>(std::move(task));
    // When the message cannot be posted, nobody will delete the function, so it is deleted here.
    if (!PostMessageW(window_, kRunTask, 0, reinterpret_cast<LPARAM>(posted))) delete posted;
}

std::optional<std::string> FractalWindow::ask_which_view_to_open()
{
    return fractals::ask_which_view_to_open(window_);
}

std::optional<std::string> FractalWindow::put_picture_on_clipboard(
    const std::vector<std::uint32_t>& pixels, int width, int height)
{
    return fractals::put_picture_on_clipboard(window_, pixels, width, height);
}

void FractalWindow::update_visibility(bool shown)
{
    // The controller gets what window_seen makes of the window and `shown`; after WM_DESTROY,
    // window_ is null and nothing is sent.
    if (window_ != nullptr) controller_->set_visible(window_seen(window_, shown));
}

}  // namespace fractals
