// Stands in for the launcher in an installed or built tree: starts the
// launch-table path given as its argument, the way the launcher does, and
// prints "started <pid>" or the message for the user.
#include <cstdio>
#include <string>

#include "platform/launch.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <launch-table path>\n", argv[0]);
        return 2;
    }
    try {
        const double task_id =
            rivaroz::platform::launch_program(argv[1], rivaroz::platform::kNormalFocus);
        std::printf("started %d\n", static_cast<int>(task_id));
        return 0;
    } catch (const rivaroz::platform::LaunchError& error) {
        std::printf("%s\n", error.what());
        return 1;
    }
}
