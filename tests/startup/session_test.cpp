/*
 * Checks the session helpers that decide how a Qt program reaches a display. launcher_platform
 * picks a platform to force, and plan_displays lists the X11 and Wayland displays Qt would try for
 * a platform list. no_display_message turns a plan into one error line, while DisplayConnection
 * and open_any_display try real connections. Every test builds its SessionEnvironment through
 * environment(). The probe test then sets runtime_dir and listens on a Unix socket in a temporary
 * folder to play the compositor.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/session/display_message.h"
#include "platform/session/display_plan.h"
#include "platform/session/display_probe.h"
#include "platform/session/session_environment.h"

namespace {

using rivaroz::session::DisplayCandidate;
using rivaroz::session::DisplayKind;
using rivaroz::session::SessionEnvironment;

// The platforms of a usual Linux build of Qt.
const std::vector<std::string> kPlatforms{"xcb",     "wayland", "wayland-egl", "offscreen",
                                          "minimal", "vnc",     "eglfs",       "linuxfb"};

// The arguments stand for DISPLAY, WAYLAND_DISPLAY, the session type and QT_QPA_PLATFORM, in that
// order; the last member is always given an empty string.
SessionEnvironment environment(std::string display, std::string wayland_display,
                               std::string session_type = "", std::string qt_platform = "")
{
    return {std::move(display), std::move(wayland_display), std::move(session_type),
            std::move(qt_platform), ""};
}

TEST(LauncherPlatform, PrefersXWaylandOnlyInAWaylandSessionThatHasItAndNoUserChoice)
{
    struct Case {
        const char* what;
        SessionEnvironment environment;
        std::string platform;
    };
    // In these rows xcb comes back just when DISPLAY is set, the session is Wayland by its type or
    // by WAYLAND_DISPLAY, and QT_QPA_PLATFORM is empty; an empty result leaves Qt's own choice
    // alone.
    const std::vector<Case> cases{
        {"plain X11 session", environment(":0", "", "x11"), ""},
        {"X11 without a session type", environment(":0", ""), ""},
        {"Wayland with XWayland", environment(":1", "wayland-0", "wayland"), "xcb"},
        {"Wayland named only by WAYLAND_DISPLAY, with XWayland", environment(":1", "wayland-0"),
         "xcb"},
        {"Wayland named only by the session type, with XWayland", environment(":1", "", "wayland"),
         "xcb"},
        {"Wayland without XWayland", environment("", "wayland-0", "wayland"), ""},
        {"Wayland with XWayland, user chose wayland",
         environment(":1", "wayland-0", "wayland", "wayland"), ""},
        {"Wayland with XWayland, user chose offscreen",
         environment(":1", "wayland-0", "", "offscreen"), ""},
        {"nothing set", environment("", ""), ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rivaroz::session::launcher_platform(c.environment), c.platform) << c.what;
    }
}

TEST(DisplayPlan, ListsTheDisplaysQtWillTryInItsOrder)
{
    const DisplayCandidate x11{DisplayKind::kX11, ":3"};
    // An X11 candidate with an empty name stands for DISPLAY being unset.
    const DisplayCandidate x11_unset{DisplayKind::kX11, ""};
    const DisplayCandidate wayland{DisplayKind::kWayland, "wayland-7"};
    // "wayland-0" is planned when the session type says Wayland but WAYLAND_DISPLAY names no
    // socket.
    const DisplayCandidate wayland_default{DisplayKind::kWayland, "wayland-0"};
    struct Case {
        const char* what;
        SessionEnvironment environment;
        std::string platform;
        bool needs_display;
        std::vector<DisplayCandidate> candidates;
    };
    // The program's platform string is read before QT_QPA_PLATFORM. Options after a colon are
    // dropped, names are lowered, and unknown names are skipped. A list with offscreen in it needs
    // no display and plans no candidates. A list naming nothing known still needs a display but
    // plans none, which no_display_message reports as a bad QT_QPA_PLATFORM.
    const std::vector<Case> cases{
        {"X11 session", environment(":3", ""), "", true, {x11}},
        {"nothing set", environment("", ""), "", true, {x11_unset}},
        {"Wayland session falls back to X11",
         environment(":3", "wayland-7"),
         "",
         true,
         {wayland, x11}},
        {"Wayland session type with no socket named",
         environment("", "", "wayland"),
         "",
         true,
         {wayland_default, x11_unset}},
        {"program asks for xcb", environment(":3", "wayland-7"), "xcb", true, {x11}},
        {"program's choice beats QT_QPA_PLATFORM",
         environment(":3", "wayland-7", "", "wayland"),
         "xcb",
         true,
         {x11}},
        {"user asks for wayland-egl",
         environment(":3", "wayland-7", "", "wayland-egl"),
         "",
         true,
         {wayland}},
        {"user's list with options",
         environment(":3", "wayland-7", "", "wayland:foo=1;xcb"),
         "",
         true,
         {wayland, x11}},
        {"offscreen needs no display",
         environment("", "", "", "offscreen:configfile=/x.json"),
         "",
         false,
         {}},
        {"a list ending in offscreen needs none",
         environment("", "", "", "xcb;offscreen"),
         "",
         false,
         {}},
        {"names are read in lower case", environment(":3", "", "", "XCB"), "", true, {x11}},
        {"an unknown name is passed over, as Qt does",
         environment(":3", "", "", "bogus;xcb"),
         "",
         true,
         {x11}},
        {"an unknown platform needs a display that cannot be found",
         environment("", "", "", "bogus"),
         "",
         true,
         {}},
        {"nothing named but separators", environment(":3", "", "", ";;"), "", true, {}},
    };
    for (const Case& c : cases) {
        const auto plan = rivaroz::session::plan_displays(c.environment, c.platform, kPlatforms);
        EXPECT_EQ(plan.needs_display, c.needs_display) << c.what;
        // Candidates are compared in order, since that order is the order the displays are tried.
        EXPECT_EQ(plan.candidates, c.candidates) << c.what;
    }
}

TEST(NoDisplayMessage, NamesEveryDisplayTriedOrSaysNoneIsSet)
{
    using rivaroz::session::plan_displays;
    struct Case {
        SessionEnvironment environment;
        std::string platform;
        std::string message;
    };
    // Displays are named in the order they were tried and joined with "ni". With nothing set, the
    // message says which variables are undefined: both for the default plan, only DISPLAY when xcb
    // alone was asked for. A QT_QPA_PLATFORM that names nothing known is quoted as given and
    // followed by kPlatforms sorted by name.
    const std::vector<Case> cases{
        {environment(":99", ""), "", "rivaroz: no se pudo abrir la pantalla \":99\"."},
        {environment(":99", "wayland-5"), "",
         "rivaroz: no se pudo abrir la pantalla \"wayland-5\" ni la pantalla \":99\"."},
        {environment("", "wayland-5"), "", "rivaroz: no se pudo abrir la pantalla \"wayland-5\"."},
        {environment("", ""), "",
         "rivaroz: no hay ninguna pantalla indicada: ni DISPLAY ni WAYLAND_DISPLAY están "
         "definidas."},
        {environment("", "", "", "xcb"), "",
         "rivaroz: no hay ninguna pantalla indicada: DISPLAY no está definida."},
        {environment("", "", "", "bogus"), "",
         "rivaroz: QT_QPA_PLATFORM=\"bogus\" no nombra ninguna plataforma de las que hay: eglfs, "
         "linuxfb, minimal, offscreen, vnc, wayland, wayland-egl, xcb."},
        {environment(":0", "", "", ";;"), "",
         "rivaroz: QT_QPA_PLATFORM=\";;\" no nombra ninguna plataforma de las que hay: eglfs, "
         "linuxfb, minimal, offscreen, vnc, wayland, wayland-egl, xcb."},
        {environment(":0", "", "", "Bogus:x=1;:xcb"), "",
         "rivaroz: QT_QPA_PLATFORM=\"Bogus:x=1;:xcb\" no nombra ninguna plataforma de las que hay: "
         "eglfs, linuxfb, minimal, offscreen, vnc, wayland, wayland-egl, xcb."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rivaroz::session::no_display_message(
                      "rivaroz", plan_displays(c.environment, c.platform, kPlatforms)),
                  c.message);
    }
}

// A Unix socket that accepts connections, standing in for a compositor.
class ListeningSocket {
public:
    // The path is copied with room left for the terminating zero of the zeroed address. listening_
    // is true only when both bind and listen succeed, and the test asserts it before trusting the
    // socket.
    explicit ListeningSocket(const std::filesystem::path& path)
    {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        listening_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     ::listen(fd_, 4) == 0;
    }
    ~ListeningSocket() { ::close(fd_); }
    bool listening() const { return listening_; }

private:
    int fd_ = -1;
    bool listening_ = false;
};

// Reports only whether a connection to the candidate could be made under this session.
bool opens(const DisplayCandidate& candidate, const SessionEnvironment& session)
{
    return rivaroz::session::DisplayConnection::open(candidate, session).opened();
}

TEST(DisplayProbe, OpensAWaylandSocketOnlyWhereACompositorListens)
{
    // A folder named by the pid keeps parallel runs from sharing sockets.
    const auto runtime_dir =
        std::filesystem::temp_directory_path() / ("startup_test." + std::to_string(::getpid()));
    std::filesystem::create_directories(runtime_dir);
    {
        // This inner scope closes the socket before remove_all deletes the folder and the socket
        // file in it.
        ListeningSocket compositor(runtime_dir / "wayland-test");
        ASSERT_TRUE(compositor.listening());
        // The X display ":149" is expected not to exist, so X11 attempts fail.
        SessionEnvironment session = environment(":149", "wayland-test");
        session.runtime_dir = runtime_dir.string();

        EXPECT_TRUE(opens({DisplayKind::kWayland, "wayland-test"}, session));
        EXPECT_TRUE(
            opens({DisplayKind::kWayland, (runtime_dir / "wayland-test").string()}, session))
            << "an absolute WAYLAND_DISPLAY is the socket's path";
        EXPECT_FALSE(opens({DisplayKind::kWayland, "wayland-missing"}, session));
        // "xcb;wayland" plans X11 ":149" first and then wayland-test; the first fails, so success
        // shows the second candidate is tried.
        EXPECT_TRUE(
            rivaroz::session::open_any_display(
                rivaroz::session::plan_displays(session, "xcb;wayland", kPlatforms), session)
                .opened())
            << "the second of two displays opens (the X display :149 is not there)";
        // Relative Wayland names are resolved against runtime_dir, so from here on they cannot be
        // found.
        session.runtime_dir.clear();
        EXPECT_FALSE(opens({DisplayKind::kWayland, "wayland-test"}, session))
            << "a relative name means nothing without XDG_RUNTIME_DIR";
        // An X11 candidate with no name does not open.
        EXPECT_FALSE(opens({DisplayKind::kX11, ""}, session));

        // The offscreen plan has no candidates, yet open_any_display still reports it as opened
        // because no display is needed.
        EXPECT_TRUE(rivaroz::session::open_any_display(
                        rivaroz::session::plan_displays(session, "offscreen", kPlatforms), session)
                        .opened())
            << "offscreen needs no display";
    }
    std::filesystem::remove_all(runtime_dir);
}

}  // namespace
