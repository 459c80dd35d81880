#pragma once

#include <QString>
#include <QStringList>

namespace rivaroz::qt {

struct ProgramIdentity {
    QString name;     // as the user types it: "rivaroz"
    QString summary;  // one sentence for --help
    QString notes;    // further paragraphs for --help, may be empty
};

enum class CommandLineAction { kRun, kShowHelp, kShowVersion, kRefuse };

struct CommandLineOutcome {
    CommandLineAction action;
    QString text;  // the help or version to print, or the one-line refusal
};

// Reads the arguments (the program's path first) without a QCoreApplication,
// so that --help and --version work where no display can be opened.
CommandLineOutcome read_command_line(const QStringList& arguments, const ProgramIdentity& identity);

QString program_version();

}  // namespace rivaroz::qt
