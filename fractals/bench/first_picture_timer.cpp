// Starts a fractal program and times, from just before its start, the events
// of its first second: its window mapped (X), its first frame logged (the
// frame log, watched with inotify), its renderer settled (the "RIVAROZ:
// dibuja" line on its stderr, which RIVAROZ_RENDERER=verbose asks for) and
// its first frame logged after "dibuja la GPU". Every event is waited for,
// none polled, so the figures are the events' own. For first_picture.sh.
//
//   first_picture_timer --frames FILE --title TITLE -- COMMAND [ARGUMENT...]
//
// FILE is the frame log the program writes (RIVAROZ_FRAME_LOG, set by the
// caller); it is emptied first. Prints one line,
//   window <ms> first <ms> settled <ms> gpu <ms>
// with "-" for what did not come within two minutes, then ends the program.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

int ignore_x_errors(Display*, XErrorEvent*)
{
    return 0;  // a window gone before it was looked at
}

std::string window_name(Display* display, Window window)
{
    char* name = nullptr;
    if (XFetchName(display, window, &name) == 0 || name == nullptr) return {};
    std::string text(name);
    XFree(name);
    return text;
}

int frame_lines(const std::string& path)
{
    std::ifstream file(path);
    int count = 0;
    for (std::string line; std::getline(file, line);)
        if (line.rfind("frame ", 0) == 0) ++count;
    return count;
}

std::string shown(const std::optional<double>& ms)
{
    if (!ms) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", *ms);
    return text;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string frames, title;
    int command_at = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--frames" && i + 1 < argc) {
            frames = argv[++i];
        } else if (word == "--title" && i + 1 < argc) {
            title = argv[++i];
        } else if (word == "--" && i + 1 < argc) {
            command_at = i + 1;
            break;
        }
    }
    if (frames.empty() || title.empty() || command_at < 0) {
        std::fprintf(stderr,
                     "usage: first_picture_timer --frames FILE --title TITLE -- COMMAND...\n");
        return 2;
    }
    std::fclose(std::fopen(frames.c_str(), "w"));
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    XSetErrorHandler(ignore_x_errors);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);
    const int inotify = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    inotify_add_watch(inotify, frames.c_str(), IN_MODIFY);
    int err[2];
    if (pipe2(err, O_CLOEXEC) != 0) return 1;

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(err[1], 2);
        execvp(argv[command_at], argv + command_at);
        _exit(127);
    }
    close(err[1]);
    const auto now_ms = [&] {
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };

    std::optional<double> window_ms, first_ms, settled_ms, gpu_ms;
    int frames_when_gpu = -1;  // while a frame of the GPU's is awaited
    std::string said;
    bool err_open = true;
    while (now_ms() < 120000) {
        if (window_ms && first_ms && settled_ms && frames_when_gpu < 0) break;
        // Each new window tells of its own mapping, inside a frame or not.
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == CreateNotify) {
                XSelectInput(display, event.xcreatewindow.window, StructureNotifyMask);
            } else if (event.type == MapNotify && !window_ms &&
                       window_name(display, event.xmap.window) == title) {
                window_ms = now_ms();
            }
        }
        pollfd watched[3] = {{ConnectionNumber(display), POLLIN, 0},
                             {inotify, POLLIN, 0},
                             {err_open ? err[0] : -1, POLLIN, 0}};
        if (poll(watched, 3, 100) < 0) break;
        if (watched[1].revents & POLLIN) {
            char events[4096];
            while (read(inotify, events, sizeof events) == static_cast<ssize_t>(sizeof events)) {
            }
            const int count = frame_lines(frames);
            if (count > 0 && !first_ms) first_ms = now_ms();
            if (frames_when_gpu >= 0 && count > frames_when_gpu) {
                gpu_ms = now_ms();
                frames_when_gpu = -1;
            }
        }
        if (watched[2].revents & (POLLIN | POLLHUP)) {
            char text[4096];
            const ssize_t got = read(err[0], text, sizeof text);
            if (got <= 0) {
                err_open = false;
            } else {
                said.append(text, static_cast<std::size_t>(got));
                if (!settled_ms && said.find("RIVAROZ: dibuja") != std::string::npos) {
                    settled_ms = now_ms();
                    if (said.find("RIVAROZ: dibuja la GPU") != std::string::npos)
                        frames_when_gpu = frame_lines(frames);
                }
            }
        }
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            std::printf("window %s first %s settled %s gpu %s ended\n", shown(window_ms).c_str(),
                        shown(first_ms).c_str(), shown(settled_ms).c_str(), shown(gpu_ms).c_str());
            return 1;
        }
    }
    std::printf("window %s first %s settled %s gpu %s\n", shown(window_ms).c_str(),
                shown(first_ms).c_str(), shown(settled_ms).c_str(), shown(gpu_ms).c_str());
    std::fflush(stdout);
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    XCloseDisplay(display);
    return 0;
}
