// Drops a file on an X11 window the way a file manager does (the XDND
// protocol, which xdotool does not speak): enter, position over the window's
// middle, drop, and the file's URI handed over when the target asks for it.
// Usage: xdnd_drop WINDOW_ID FILE     Exits 0 once the target says it took
// the drop, 1 when it refused it, 2 on a bad call, 3 after 20 s without an end.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The one X connection, opened in main and used by every helper.
Display* display = nullptr;

// False lets the server create the atom when it does not exist yet.
Atom atom(const char* name)
{
    return XInternAtom(display, name, False);
}

// Sends a 32-bit client message in the XDND form: data.l[0] always carries the source window, and
// the other four slots carry the message's own fields. Flushing at once lets the target see each
// step before the loop waits for a reply.
void send(Window target, Window source, Atom type, long l1, long l2, long l3, long l4)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = target;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(source);
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(display, target, False, NoEventMask, &event);
    XFlush(display);
}

// Percent-encodes the path into a file URI, keeping letters, digits and /-_.~ as they are; a space
// becomes %20. The URI ends in CRLF, the line ending of a text/uri-list.
std::string uri_of(const char* path)
{
    static const char* const kKeep = "/-_.~";
    std::string uri = "file://";
    for (const unsigned char c : std::string(path)) {
        if (std::isalnum(c) != 0 || std::strchr(kKeep, c) != nullptr) {
            uri += static_cast<char>(c);
        } else {
            char escaped[4];
            // Four bytes hold the percent sign, two hex digits and the terminator.
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    return uri + "\r\n";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || (display = XOpenDisplay(nullptr)) == nullptr) {
        std::fprintf(stderr, "usage: xdnd_drop WINDOW_ID FILE (with a DISPLAY)\n");
        return 2;
    }
    // Base 0 accepts both decimal and 0x-prefixed window ids.
    const Window target = std::strtoul(argv[1], nullptr, 0);
    const std::string uri = uri_of(argv[2]);
    const Atom selection = atom("XdndSelection"), uri_list = atom("text/uri-list");
    const Atom enter = atom("XdndEnter"), position = atom("XdndPosition"), drop = atom("XdndDrop");
    const Atom status = atom("XdndStatus"), finished = atom("XdndFinished"),
               leave = atom("XdndLeave");
    const Window source =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    // Owning XdndSelection sends the target's SelectionRequest for the data to this process.
    XSetSelectionOwner(display, selection, source, CurrentTime);

    XWindowAttributes attributes{};
    XGetWindowAttributes(display, target, &attributes);
    int x = 0, y = 0;
    Window child = 0;
    // The window's middle, in root coordinates, for the XdndPosition message.
    XTranslateCoordinates(display, target, DefaultRootWindow(display), attributes.width / 2,
                          attributes.height / 2, &x, &y, &child);

    // 5L << 24 puts protocol version 5 in the high byte; text/uri-list is the only type offered.
    send(target, source, enter, 5L << 24, static_cast<long>(uri_list), 0, 0);
    // Packs x into the high 16 bits and y into the low 16 bits, and asks for a copy.
    send(target, source, position, 0, static_cast<long>(x) << 16 | y, CurrentTime,
         static_cast<long>(atom("XdndActionCopy")));
    bool dropped = false;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < give_up) {
        if (XPending(display) == 0) {
            pollfd connection{ConnectionNumber(display), POLLIN, 0};
            // Waits at most 100 ms, so the 20 s limit is checked at least that often.
            poll(&connection, 1, 100);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == SelectionRequest) {
            // The target asks for the file's URI, during the drag or after the drop.
            const XSelectionRequestEvent& request = event.xselectionrequest;
            XEvent answer{};
            answer.xselection.type = SelectionNotify;
            answer.xselection.requestor = request.requestor;
            answer.xselection.selection = request.selection;
            answer.xselection.target = request.target;
            answer.xselection.time = request.time;
            // A property of None refuses any target other than text/uri-list.
            answer.xselection.property = None;
            if (request.target == uri_list) {
                XChangeProperty(display, request.requestor, request.property, uri_list, 8,
                                PropModeReplace, reinterpret_cast<const unsigned char*>(uri.data()),
                                static_cast<int>(uri.size()));
                answer.xselection.property = request.property;
            }
            XSendEvent(display, request.requestor, False, NoEventMask, &answer);
            XFlush(display);
        } else if (event.type == ClientMessage && event.xclient.message_type == status &&
                   !dropped) {
            // Bit 0 of l[1] is clear when the target will not accept, so the drag is left and the
            // program exits with 1.
            if ((event.xclient.data.l[1] & 1) == 0) {
                send(target, source, leave, 0, 0, 0, 0);
                std::fprintf(stderr, "xdnd_drop: the window does not take the file\n");
                return 1;
            }
            // The drop follows the first accepting status; because of the dropped check, later
            // statuses are ignored.
            send(target, source, drop, 0, CurrentTime, 0, 0);
            dropped = true;
        } else if (event.type == ClientMessage && event.xclient.message_type == finished) {
            // Bit 0 of l[1] in XdndFinished says whether the target took the drop.
            return (event.xclient.data.l[1] & 1) != 0 ? 0 : 1;
        }
    }
    std::fprintf(stderr, "xdnd_drop: no answer from the window\n");
    return 3;
}
