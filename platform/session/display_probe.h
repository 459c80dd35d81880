#pragma once

#include "platform/session/display_plan.h"
#include "platform/session/session_environment.h"

namespace rivaroz::session {

// A connection made as the toolkit would make it, so that a display that is
// named but not there is found before the toolkit aborts on it. An X
// connection stays open until this is destroyed: an X server whose last
// client leaves resets itself and refuses the next connection meanwhile, so
// it is let go only once the toolkit holds its own.
class DisplayConnection {
public:
    DisplayConnection() = default;
    DisplayConnection(DisplayConnection&& other) noexcept;
    DisplayConnection& operator=(DisplayConnection&& other) noexcept;
    ~DisplayConnection();

    static DisplayConnection none_needed();
    static DisplayConnection open(const DisplayCandidate& candidate,
                                  const SessionEnvironment& environment);

    bool opened() const { return opened_; }

private:
    bool opened_ = false;
    void* x11_connection_ = nullptr;  // xcb_connection_t*
};

// The first display of `plan` that opens; opened() without any connection
// when the plan needs no display.
DisplayConnection open_any_display(const DisplayPlan& plan, const SessionEnvironment& environment);

}  // namespace rivaroz::session
