// The explorer table for scripts that drive a real program:
//   explorer_case_tool list
//     one case a line: <gesture> TAB <effect> TAB <what>
//   explorer_case_tool judge <effect> <from scene> <frame log> <title> <closed> <full screen> <menu
//   shown>
//     whether what the script saw (the last three 0 or 1) and the program's
//     last logged frame are the effect, done on the scene numbered <from
//     scene>; says what differs and exits 1 when they are not.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "explorer_judge.h"

namespace {

using namespace fractals::testing;

int list()
{
    for (const ExplorerCase& c : kExplorerCases) {
        std::printf("%s\t%s\t%s\n", std::string(gesture_name(c.gesture)).c_str(),
                    std::string(effect_name(c.effect)).c_str(), c.what);
    }
    return 0;
}

int judge(char** argv)
{
    const std::optional<ExplorerEffect> effect = effect_named(argv[0]);
    if (!effect) {
        std::printf("no effect called %s\n", argv[0]);
        return 2;
    }
    ExplorerObserved seen;
    std::ifstream log(argv[2]);
    std::optional<LoggedFrame> last;
    for (std::string line; std::getline(log, line);) {
        if (std::optional<LoggedFrame> frame = read_frame_line(line)) last = frame;
    }
    if (!last) {
        std::printf("no frame in %s\n", argv[2]);
        return 1;
    }
    observe_frame(*last, seen);
    seen.title = argv[3];
    seen.closed = std::strcmp(argv[4], "1") == 0;
    seen.full_screen = std::strcmp(argv[5], "1") == 0;
    seen.menu_shown = std::strcmp(argv[6], "1") == 0;
    const std::vector<std::string> failures = effect_failures(*effect, seen, std::atoi(argv[1]));
    for (const std::string& failure : failures) std::printf("%s\n", failure.c_str());
    return failures.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "list") == 0) return list();
    if (argc == 9 && std::strcmp(argv[1], "judge") == 0) return judge(argv + 2);
    std::printf(
        "usage: explorer_case_tool list | judge <effect> <from scene> <frame log> "
        "<title> <closed> <full screen> <menu shown>\n");
    return 2;
}
