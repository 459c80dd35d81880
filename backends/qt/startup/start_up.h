#pragma once

#include <QString>

#include <string>
#include <vector>

#include "platform/startup/start_decision.h"

namespace rivaroz::qt {

struct ProgramIdentity {
    QString name;     // as the user types it: "rivaroz"
    QString summary;  // one sentence for --help
    QString notes;    // further paragraphs for --help, may be empty
    // The one file the program may be named, as --help calls it; empty for none.
    QString file_argument = {};
};

enum class PlatformPolicy {
    kQtDefault,     // native Wayland where the session is Wayland
    kX11OnWayland,  // XWayland where there is one, for window placement and task-bar flags
};

// `display` is let go once QApplication exists, not before.
using StartDecision = startup::StartDecision;

// Reads the command line and checks that a display opens, printing the help,
// the version or the one-line reason for stopping. Needs no QCoreApplication.
StartDecision decide_start(int argc, char** argv, const ProgramIdentity& identity,
                           PlatformPolicy policy);

// The arguments QApplication is built from: the program's own, plus
// "-platform NAME" when a platform was chosen (not in the environment, so
// the programs it starts make their own choice).
class QtArguments {
public:
    QtArguments(int argc, char** argv, const std::string& platform);
    QtArguments(const QtArguments&) = delete;
    QtArguments& operator=(const QtArguments&) = delete;

    int& count() { return count_; }
    char** values() { return values_.data(); }

private:
    std::vector<std::string> added_;
    std::vector<char*> values_;
    int count_;
};

// Names the application for task bars and Wayland compositors, which find
// its icon through the installed desktop entry of this id; on X11 through the
// window class "RIVAROZ".
inline constexpr const char* kDesktopEntryId = "org.rivaroz.Rivaroz";
void name_application();

// Qt's own texts (the file dialog, standard buttons, a line edit's menu) in
// Spanish like the rest of the program, whatever the user's language. Without
// Qt's translations installed they stay in English.
void use_spanish_for_qt_texts();

}  // namespace rivaroz::qt
