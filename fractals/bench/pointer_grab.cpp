// Holds the X pointer grabbed until its standard input closes, so that no
// other client can warp it. Wine warps the X pointer after each move handed
// to SendInput, and the window under it then reads the motion this causes
// from X as a second stream of moves, which at hundreds of moves a second
// holds its thread back from the moves themselves for a tenth of a second at
// a time. With the pointer held here Wine does not warp it, and the moves
// reach the window once, as they do on Windows. For windows_drag_rate.sh.
//
//   pointer_grab    prints "grabbed" once it holds the pointer
#include <X11/Xlib.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>

int main()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "pointer_grab: no X display\n");
        return 1;
    }
    const unsigned mask = PointerMotionMask | ButtonPressMask | ButtonReleaseMask;
    if (XGrabPointer(display, DefaultRootWindow(display), False, mask, GrabModeAsync, GrabModeAsync,
                     None, None, CurrentTime) != GrabSuccess) {
        std::fprintf(stderr, "pointer_grab: the pointer is held by another client\n");
        return 1;
    }
    XSync(display, False);
    std::printf("grabbed\n");
    std::fflush(stdout);
    // The events the grab brings are read and let go; standard input closing
    // ends the grab.
    pollfd watched[2] = {{ConnectionNumber(display), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    char buffer[64];
    for (;;) {
        if (poll(watched, 2, -1) < 0) break;
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
        }
        if ((watched[1].revents & (POLLIN | POLLHUP)) != 0 &&
            read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            break;
    }
    XCloseDisplay(display);
    return 0;
}
