#pragma once

#include <stdexcept>
#include <string_view>

namespace rivaroz::platform {

// A program that could not be started. what() is the message for the user, in
// Spanish, naming the path and the reason, e.g.
// "No se pudo iniciar c:\doda\doda6.exe: el archivo no existe."
class LaunchError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The one window style the program uses: the started program's window opens at
// its normal size and position and takes the focus.
inline constexpr int kNormalFocus = 1;

// Starts the program at `path` as a new, independent process with no arguments
// and returns at once with its task identifier. Throws LaunchError when the
// program cannot be started; never waits for the program itself.
double launch_program(std::string_view path, int window_style);

}  // namespace rivaroz::platform
