#include "fractal_window.h"

#include <objbase.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "catalog.h"
#include "picture_file.h"
#include "picture_format.h"
#include "picture_metadata.h"
#include "save_dialog.h"

namespace fractals {

namespace {

constexpr wchar_t kWindowClass[] = L"FractalWindow";
constexpr int kClientWidth = 640;
constexpr int kClientHeight = 480;
// How long the title says the wheel reached the nearest the camera may come.
constexpr UINT kZoomLimitTitleMs = 1500;
constexpr UINT_PTR kZoomLimitTimer = 2;
// Windows tells no window that others cover it: it is asked now and then.
constexpr UINT_PTR kCoverCheckTimer = 3;
constexpr UINT kCoverCheckMs = 500;
// A right-button press that moves less than this is a click.
constexpr int kClickSlop = 4;
// From the saver thread: the share done in percent (wparam), and the end.
constexpr UINT kSaveProgress = WM_APP + 1;
constexpr UINT kSaveDone = WM_APP + 2;

enum MenuCommand : UINT { kNextFractal = 1, kPause, kFullScreen, kResetView, kSavePicture, kQuit };

std::wstring title_of(int scene)
{
    // The titles are plain ASCII ("Fractal Kortiva").
    const std::string_view title = scene_info(scene).title;
    return std::wstring(title.begin(), title.end());
}

bool is_modifier(WPARAM key)
{
    switch (key) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_CAPITAL:
    case VK_NUMLOCK: return true;
    default: return false;
    }
}

// The window opens at 640x480 on a 96 DPI screen and in proportion on a
// finer one (the picture is drawn in the screen's own pixels either way),
// shrunk to fit the work area with its frame.
SIZE opening_client_size()
{
    HDC screen = GetDC(nullptr);
    int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen != nullptr) ReleaseDC(nullptr, screen);
    if (dpi <= 0) dpi = USER_DEFAULT_SCREEN_DPI;
    SIZE client{MulDiv(kClientWidth, dpi, USER_DEFAULT_SCREEN_DPI),
                MulDiv(kClientHeight, dpi, USER_DEFAULT_SCREEN_DPI)};

    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
    RECT work{};
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) return client;
    const LONG room_x = (work.right - work.left) - (frame.right - frame.left);
    const LONG room_y = (work.bottom - work.top) - (frame.bottom - frame.top);
    if (room_x <= 0 || room_y <= 0 || (client.cx <= room_x && client.cy <= room_y)) return client;
    const double shrink = std::min(static_cast<double>(room_x) / static_cast<double>(client.cx),
                                   static_cast<double>(room_y) / static_cast<double>(client.cy));
    return {static_cast<LONG>(static_cast<double>(client.cx) * shrink),
            static_cast<LONG>(static_cast<double>(client.cy) * shrink)};
}

void register_class(HINSTANCE instance, WNDPROC procedure)
{
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    if (GetClassInfoExW(instance, kWindowClass, &window_class)) return;
    // A new size repaints the whole window: the last frame stretched over it.
    window_class.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    window_class.lpfnWndProc = procedure;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.lpszClassName = kWindowClass;
    if (RegisterClassExW(&window_class) == 0)
        throw std::runtime_error("could not register the window class");
}

}  // namespace

FractalWindow::FractalWindow(HINSTANCE instance, int scene, int show)
{
    register_class(instance, procedure);
    const SIZE client_size = opening_client_size();
    RECT outer{0, 0, client_size.cx, client_size.cy};
    AdjustWindowRectEx(&outer, WS_OVERLAPPEDWINDOW, FALSE, 0);
    CreateWindowExW(0, kWindowClass, title_of(scene).c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                    CW_USEDEFAULT, outer.right - outer.left, outer.bottom - outer.top, nullptr,
                    nullptr, instance, this);
    if (window_ == nullptr) throw std::runtime_error("could not create the window");
    // From the render thread: only ask for a repaint, which the window's own
    // thread carries out. The loop stops before the window goes.
    loop_ = std::make_unique<FrameLoop>(
        scene, [window = window_] { InvalidateRect(window, nullptr, FALSE); });
    RECT client{};
    GetClientRect(window_, &client);
    loop_->resize(client.right, client.bottom);
    ShowWindow(window_, show);
    SetTimer(window_, kCoverCheckTimer, kCoverCheckMs, nullptr);
}

FractalWindow::~FractalWindow()
{
    saver_.abandon();
    loop_.reset();
    if (window_ != nullptr) {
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
    return self != nullptr ? self->handle(message, wparam, lparam)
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
        if (loop_ && LOWORD(lparam) > 0 && HIWORD(lparam) > 0) {
            loop_->resize(LOWORD(lparam), HIWORD(lparam));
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
        if (may_close()) DestroyWindow(window_);
        return 0;
    case WM_KEYDOWN: on_key(wparam, lparam); return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        SetCapture(window_);
        drag_from_ = {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
        if (message == WM_RBUTTONDOWN) {
            right_press_ = drag_from_;
            right_dragged_ = false;
        }
        return 0;
    case WM_MOUSEMOVE: on_mouse_move(wparam, GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)); return 0;
    case WM_LBUTTONUP:
        if ((wparam & MK_RBUTTON) == 0) ReleaseCapture();
        return 0;
    case WM_RBUTTONUP:
        if ((wparam & MK_LBUTTON) == 0) ReleaseCapture();
        if (!right_dragged_) show_menu(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
        return 0;
    case WM_LBUTTONDBLCLK: {
        toggle_full_screen();
        // The client area moved under the cursor with the frame: a move with
        // the button still down must not turn the camera by that shift.
        POINT cursor{};
        if (GetCursorPos(&cursor) && ScreenToClient(window_, &cursor)) drag_from_ = cursor;
        return 0;
    }
    case WM_MOUSEWHEEL: on_wheel(wparam, lparam); return 0;
    case WM_TIMER:
        if (wparam == kCoverCheckTimer) update_visibility(IsWindowVisible(window_) != FALSE);
        if (wparam == kZoomLimitTimer) {
            KillTimer(window_, kZoomLimitTimer);
            if (loop_ && !saver_.busy()) SetWindowTextW(window_, title_of(loop_->scene()).c_str());
        }
        return 0;
    case kSaveProgress: show_save_progress(static_cast<int>(wparam)); return 0;
    case kSaveDone: picture_saved(); return 0;
    case WM_DESTROY:
        saver_.abandon();
        loop_.reset();
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        window_ = nullptr;
        PostQuitMessage(0);
        return 0;
    default: return DefWindowProcW(window_, message, wparam, lparam);
    }
}

void FractalWindow::paint()
{
    PAINTSTRUCT paint_info{};
    HDC target = BeginPaint(window_, &paint_info);
    RECT client{};
    GetClientRect(window_, &client);
    loop_->with_front_frame([&](const Frame& frame) {
        if (frame.pixels.empty()) {
            FillRect(target, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            return;
        }
        BITMAPINFO layout{};
        layout.bmiHeader.biSize = sizeof layout.bmiHeader;
        layout.bmiHeader.biWidth = frame.width;
        layout.bmiHeader.biHeight = -frame.height;  // top row first
        layout.bmiHeader.biPlanes = 1;
        layout.bmiHeader.biBitCount = 32;
        layout.bmiHeader.biCompression = BI_RGB;
        // A frame drawn smaller than the window, or the last one stretched over
        // a window that grew until a frame of its new size is ready, is
        // smoothed as it is stretched.
        const bool scaled = frame.width != client.right || frame.height != client.bottom;
        SetStretchBltMode(target, scaled ? HALFTONE : COLORONCOLOR);
        SetBrushOrgEx(target, 0, 0, nullptr);
        StretchDIBits(target, 0, 0, client.right, client.bottom, 0, 0, frame.width, frame.height,
                      frame.pixels.data(), &layout, DIB_RGB_COLORS, SRCCOPY);
    });
    EndPaint(window_, &paint_info);
}

void FractalWindow::on_key(WPARAM key, LPARAM flags)
{
    if (key == VK_ESCAPE) {
        SendMessageW(window_, WM_CLOSE, 0, 0);
        return;
    }
    // A held key (bit 30: it was down already) would race through the
    // fractals; modifiers alone are not a choice.
    const bool repeated = (flags & (1 << 30)) != 0;
    if (repeated || is_modifier(key)) return;
    show_scene(next_scene(loop_->scene()));
}

void FractalWindow::on_mouse_move(WPARAM buttons, int x, int y)
{
    if (!loop_) return;
    const float dx = static_cast<float>(x - drag_from_.x),
                dy = static_cast<float>(y - drag_from_.y);
    drag_from_ = {x, y};
    const bool left = (buttons & MK_LBUTTON) != 0, right = (buttons & MK_RBUTTON) != 0;
    if (right && std::abs(x - right_press_.x) + std::abs(y - right_press_.y) > kClickSlop)
        right_dragged_ = true;
    if (right || (left && (buttons & MK_SHIFT) != 0))
        loop_->pan(dx, dy);
    else if (left)
        loop_->orbit(dx, dy);
}

void FractalWindow::on_wheel(WPARAM wparam, LPARAM lparam)
{
    if (!loop_) return;
    POINT at{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};  // screen coordinates
    ScreenToClient(window_, &at);
    if (loop_->zoom(static_cast<float>(GET_WHEEL_DELTA_WPARAM(wparam)) / WHEEL_DELTA,
                    static_cast<float>(at.x), static_cast<float>(at.y)))
        show_zoom_limit();
}

void FractalWindow::show_zoom_limit()
{
    if (saver_.busy()) return;  // the title shows the saving's progress
    const std::wstring title = title_of(loop_->scene()) + L" \u2014 l\u00edmite de acercamiento";
    SetWindowTextW(window_, title.c_str());
    SetTimer(window_, kZoomLimitTimer, kZoomLimitTitleMs, nullptr);
}

void FractalWindow::show_menu(int x, int y)
{
    HMENU menu = CreatePopupMenu();
    if (menu == nullptr) return;
    const bool still = loop_ && (loop_->paused() || loop_->camera_held());
    // Text after a tab shows as the item's key or gesture.
    AppendMenuW(menu, MF_STRING, kNextFractal, L"Siguiente fractal\tCualquier tecla");
    AppendMenuW(menu, MF_STRING, kPause, still ? L"Continuar" : L"Pausa");
    AppendMenuW(menu, MF_STRING | (full_screen_ ? MF_CHECKED : 0), kFullScreen,
                L"Pantalla completa\tDoble clic");
    AppendMenuW(menu, MF_STRING, kResetView, L"Restablecer vista");
    AppendMenuW(menu, MF_STRING | (saver_.busy() ? MF_GRAYED : 0), kSavePicture,
                L"Guardar imagen\u2026");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, kQuit, L"Salir\tEsc");
    POINT at{x, y};
    ClientToScreen(window_, &at);
    const auto command = static_cast<UINT>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, window_, nullptr));
    DestroyMenu(menu);
    switch (command) {
    case kNextFractal:
        if (loop_) show_scene(next_scene(loop_->scene()));
        break;
    case kPause: toggle_pause(); break;
    case kFullScreen: toggle_full_screen(); break;
    case kResetView:
        if (loop_) loop_->reset_view();
        break;
    case kSavePicture: save_picture(); break;
    case kQuit: SendMessageW(window_, WM_CLOSE, 0, 0); break;
    default: break;
    }
}

void FractalWindow::toggle_pause()
{
    if (!loop_) return;
    if (loop_->paused() || loop_->camera_held()) {
        loop_->let_go();
        loop_->set_paused(false);
    } else {
        loop_->set_paused(true);
    }
}

void FractalWindow::toggle_full_screen()
{
    // Full screen on the monitor the window is on.
    if (!full_screen_) {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        placement_.length = sizeof placement_;
        if (!GetWindowPlacement(window_, &placement_) ||
            !GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &monitor)) {
            return;
        }
        SetWindowLongPtrW(window_, GWL_STYLE, WS_POPUP | WS_VISIBLE);
        const RECT& area = monitor.rcMonitor;
        SetWindowPos(window_, HWND_TOP, area.left, area.top, area.right - area.left,
                     area.bottom - area.top, SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
        full_screen_ = true;
    } else {
        SetWindowLongPtrW(window_, GWL_STYLE, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        SetWindowPlacement(window_, &placement_);
        SetWindowPos(window_, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
        full_screen_ = false;
    }
}

void FractalWindow::show_scene(int scene)
{
    KillTimer(window_, kZoomLimitTimer);
    SetWindowTextW(window_, title_of(scene).c_str());
    loop_->set_scene(scene);
}

void FractalWindow::save_picture()
{
    if (!loop_ || saver_.busy()) return;
    const FrameLoop::Moment moment = loop_->moment();
    const std::string title(scene_info(loop_->scene()).title);
    RECT client{};
    GetClientRect(window_, &client);
    // The client area is in device pixels (the program is DPI aware), and
    // the larger sizes are pixels of the file, whatever the screen's scale.
    const std::vector<PictureSize> sizes =
        picture_sizes({std::max<int>(1, client.right), std::max<int>(1, client.bottom)});
    std::vector<std::wstring> file_types;
    for (std::size_t i = 0; i < sizes.size(); ++i)
        file_types.push_back(from_utf8(picture_size_filter(sizes, i)));
    SYSTEMTIME now{};
    GetLocalTime(&now);
    const std::wstring proposed = from_utf8(picture_file_name(
        title, {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond}));
    const auto choice = ask_where_to_save(window_, proposed, file_types);
    if (!choice || !loop_) return;
    // A name with another picture format's extension is saved in that format.
    const PicturePath<wchar_t> chosen = picture_path(choice->path);
    save_path_ = chosen.path;
    save_title_ = from_utf8(title);
    // The file is made before anything is drawn: a folder that cannot be
    // written is told at once, not after the whole picture.
    auto opened = open_picture_file(chosen.path, chosen.format, picture_texts(title, moment));
    if (const std::string* failure = std::get_if<std::string>(&opened)) {
        show_save_failure(*failure);
        return;
    }
    show_save_progress(0);
    saver_.start(
        moment, sizes[choice->file_type],
        std::move(std::get<std::unique_ptr<PictureTarget>>(opened)),
        [window = window_](int percent) { PostMessageW(window, kSaveProgress, percent, 0); },
        [window = window_] { PostMessageW(window, kSaveDone, 0, 0); });
}

void FractalWindow::show_save_progress(int percent)
{
    const std::wstring text =
        save_title_ + L" \u2014 guardando imagen " + std::to_wstring(percent) + L" %";
    SetWindowTextW(window_, text.c_str());
}

void FractalWindow::picture_saved()
{
    if (!saver_.busy()) return;  // given up meanwhile
    const std::optional<std::string> failure = saver_.finish();
    if (loop_) SetWindowTextW(window_, title_of(loop_->scene()).c_str());
    if (failure) show_save_failure(*failure);
    if (close_after_save_) {
        close_after_save_ = false;
        DestroyWindow(window_);
    }
}

void FractalWindow::show_save_failure(const std::string& reason)
{
    const std::wstring message =
        L"No se pudo guardar la imagen " + save_path_ + L": " + from_utf8(reason);
    // Its button in Spanish like the text, where Windows has the language.
    MessageBoxExW(window_, message.c_str(), save_title_.c_str(), MB_OK | MB_ICONWARNING,
                  MAKELANGID(LANG_SPANISH, SUBLANG_SPANISH));
}

bool FractalWindow::may_close()
{
    if (!saver_.busy()) return true;
    if (close_after_save_) return false;  // already waiting for it
    const int answer = MessageBoxExW(
        window_,
        L"Se est\u00e1 guardando una imagen. \u00bfQuiere esperar a que termine y salir "
        L"despu\u00e9s?\n\nS\u00ed: esperar y salir. No: salir sin guardarla. Cancelar: "
        L"seguir aqu\u00ed.",
        save_title_.c_str(), MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON1,
        MAKELANGID(LANG_SPANISH, SUBLANG_SPANISH));
    if (answer == IDNO) {
        saver_.abandon();
        return true;
    }
    if (answer == IDYES) {
        if (!saver_.busy()) return true;  // done while the question was open
        close_after_save_ = true;
    }
    return false;
}

void FractalWindow::update_visibility(bool shown)
{
    if (!loop_ || window_ == nullptr) return;
    // A window that other windows cover has nothing left to paint into, as
    // far as Windows knows (a compositing desktop keeps every window whole).
    HDC dc = GetDC(window_);
    RECT box{};
    const bool covered = dc != nullptr && GetClipBox(dc, &box) == NULLREGION;
    if (dc != nullptr) ReleaseDC(window_, dc);
    loop_->set_visible(shown && !IsIconic(window_) && !covered &&
                       MonitorFromWindow(window_, MONITOR_DEFAULTTONULL) != nullptr);
}

}  // namespace fractals
