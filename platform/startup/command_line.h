#pragma once

#include <string>
#include <vector>

// What every RIVAROZ program does with its command line before any toolkit
// starts, whatever window system it then uses. Texts are UTF-8.
namespace rivaroz::startup {

struct ProgramIdentity {
    std::string name;     // as the user types it: "rivaroz"
    std::string summary;  // one sentence for --help
    std::string notes;    // further paragraphs for --help, may be empty
    // The one file the program may be named, as --help calls it ("IMAGEN");
    // empty for a program that takes none.
    std::string file_argument = {};
};

enum class CommandLineAction { kRun, kShowHelp, kShowVersion, kRefuse };

struct CommandLineOutcome {
    CommandLineAction action;
    std::string text;       // the help or version to print, or the one-line refusal
    std::string file = {};  // the file named, for a program that takes one
};

// Reads the arguments, the program's path first. A single dash starts a whole
// word, as in Qt's own "-platform"; "--" ends the options.
CommandLineOutcome read_command_line(const std::vector<std::string>& arguments,
                                     const ProgramIdentity& identity);

std::string program_version();

}  // namespace rivaroz::startup
