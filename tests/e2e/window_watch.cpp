// Reports every window that appears on the X display while it runs, one line
// each as the server tells it, so that a window shown only for a moment (or a
// menu that pops up) is seen without polling:
//   created <id> <x> <y> <width> <height>   a top-level window is made
//   titled <id> <title>                       its title is set or changed
//   mapped <id> <kind> <title>                it is shown; kind is "menu" for
//                                             a pop-up outside the window
//                                             manager, "window" otherwise
//   unmapped <id> <title>, destroyed <id> <title>
// "watching" is printed once the watch is in place. Runs until killed.
//
// window_watch --keyboard-grabbed exits 0 when a program holds the keyboard,
// as an open pop-up menu does once it takes keys, and 1 otherwise.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace {

struct Free {
    void operator()(void* pointer) const { std::free(pointer); }
};
template <typename T>
using Reply = std::unique_ptr<T, Free>;

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::char_traits<char>::length(name)),
                        name),
        nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

class Watch {
public:
    explicit Watch(xcb_connection_t* connection)
        : connection_(connection), net_wm_name_(atom(connection, "_NET_WM_NAME"))
    {}

    void run()
    {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const uint32_t root_events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root, XCB_CW_EVENT_MASK, &root_events);
        xcb_flush(connection_);
        say("watching");
        while (xcb_generic_event_t* event = xcb_wait_for_event(connection_)) {
            handle(event, root);
            std::free(event);
        }
    }

private:
    void handle(const xcb_generic_event_t* event, xcb_window_t root)
    {
        switch (event->response_type & 0x7f) {
        case XCB_CREATE_NOTIFY: {
            const auto* created = reinterpret_cast<const xcb_create_notify_event_t*>(event);
            if (created->parent != root) return;
            // Selected at once, so that the title and the showing that
            // follow are reported even if the window lives a moment only.
            const uint32_t events =
                XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(connection_, created->window, XCB_CW_EVENT_MASK, &events);
            titles_.emplace(created->window, std::string());
            say("created " + std::to_string(created->window) + " " + std::to_string(created->x) +
                " " + std::to_string(created->y) + " " + std::to_string(created->width) + " " +
                std::to_string(created->height));
            retitle(created->window);
            return;
        }
        case XCB_PROPERTY_NOTIFY: {
            const auto* changed = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (changed->atom == XCB_ATOM_WM_NAME || changed->atom == net_wm_name_)
                retitle(changed->window);
            return;
        }
        case XCB_MAP_NOTIFY: {
            const auto* mapped = reinterpret_cast<const xcb_map_notify_event_t*>(event);
            if (mapped->event != reported_by(mapped->window, root)) return;
            say("mapped " + std::to_string(mapped->window) +
                (mapped->override_redirect ? " menu " : " window ") + title_of(mapped->window));
            return;
        }
        case XCB_REPARENT_NOTIFY: {
            const auto* moved = reinterpret_cast<const xcb_reparent_notify_event_t*>(event);
            if (moved->event != moved->window) return;
            if (moved->parent == root) {
                framed_.erase(moved->window);
            } else {
                framed_.insert(moved->window);
            }
            return;
        }
        case XCB_UNMAP_NOTIFY: {
            const auto* unmapped = reinterpret_cast<const xcb_unmap_notify_event_t*>(event);
            if (unmapped->event != reported_by(unmapped->window, root)) return;
            say("unmapped " + std::to_string(unmapped->window) + " " + title_of(unmapped->window));
            return;
        }
        case XCB_DESTROY_NOTIFY: {
            const auto* destroyed = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
            if (destroyed->event != reported_by(destroyed->window, root)) return;
            say("destroyed " + std::to_string(destroyed->window) + " " +
                title_of(destroyed->window));
            titles_.erase(destroyed->window);
            framed_.erase(destroyed->window);
            return;
        }
        default: return;  // errors for windows already gone, and what is not watched
        }
    }

    // Showing, hiding and destroying are reported both to the parent and to
    // the window itself: a window at the root (a menu, or one the window
    // manager has not framed yet) is followed through the root, which sees it
    // even when it goes before the watch could follow it itself.
    xcb_window_t reported_by(xcb_window_t window, xcb_window_t root) const
    {
        return framed_.count(window) ? window : root;
    }

    void retitle(xcb_window_t window)
    {
        std::string title = property_text(window, net_wm_name_);
        if (title.empty()) title = property_text(window, XCB_ATOM_WM_NAME);
        const auto known = titles_.find(window);
        if (title.empty() || known == titles_.end() || known->second == title) return;
        known->second = title;
        say("titled " + std::to_string(window) + " " + title);
    }

    std::string title_of(xcb_window_t window) const
    {
        const auto known = titles_.find(window);
        return known == titles_.end() ? std::string() : known->second;
    }

    std::string property_text(xcb_window_t window, xcb_atom_t property)
    {
        const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
            nullptr));
        if (!reply) return {};
        return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                           static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
    }

    static void say(const std::string& line)
    {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }

    xcb_connection_t* connection_;
    xcb_atom_t net_wm_name_;
    std::map<xcb_window_t, std::string> titles_;
    std::set<xcb_window_t> framed_;  // given a frame by the window manager
};

// Tries to take the keyboard: refused only while another program holds it.
bool keyboard_grabbed(xcb_connection_t* connection)
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const Reply<xcb_grab_keyboard_reply_t> reply(
        xcb_grab_keyboard_reply(connection,
                                xcb_grab_keyboard(connection, 0, root, XCB_CURRENT_TIME,
                                                  XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                                nullptr));
    if (reply && reply->status == XCB_GRAB_STATUS_SUCCESS) {
        xcb_ungrab_keyboard(connection, XCB_CURRENT_TIME);
        xcb_flush(connection);
    }
    return reply && reply->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
}

}  // namespace

int main(int argc, char** argv)
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "window_watch: cannot open the display\n");
        return 2;
    }
    if (argc == 2 && std::string(argv[1]) == "--keyboard-grabbed") {
        const bool grabbed = keyboard_grabbed(connection);
        xcb_disconnect(connection);
        return grabbed ? 0 : 1;
    }
    Watch(connection).run();
    xcb_disconnect(connection);
    return 0;
}
