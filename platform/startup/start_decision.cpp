/*
 * Turns the command line and the session into the decision to stop or go on. Help, version and
 * refusals are printed here, and each comes with its exit status. For a run, it plans the displays
 * for the policy's platform and probes them; when a launcher-chosen platform opens nothing, it
 * tries again with Qt's own choice. An unset exit_status means go on with the returned platform,
 * file and open display connection, which the caller must hold until the toolkit is connected.
 */
#include "platform/startup/start_decision.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/session/display_message.h"
#include "platform/session/display_plan.h"
#include "platform/session/session_environment.h"

namespace rivaroz::startup {

namespace {

// A bad command line exits with 2, and a missing display or a failed write exits with 1.
constexpr int kExitNoDisplay = 1;
constexpr int kExitBadCommandLine = 2;
constexpr int kExitWriteFailed = 1;

// Writes the whole text; the errno of a failure, or 0.
int print(std::FILE* stream, const std::string& text)
{
    // Cleared so that a failure which sets no errno is reported as EIO and not with an old errno.
    errno = 0;
    // A short write, a failed flush or the stream's error flag each count as failure; the flush
    // makes buffered output fail here and not at exit.
    const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
                         std::fflush(stream) == 0 && !std::ferror(stream);
    if (written) return 0;
    return errno != 0 ? errno : EIO;
}

std::string write_failure_reason(int error)
{
    switch (error) {
    case ENOSPC: return "no queda espacio en el dispositivo";
    case EBADF: return "la salida estándar está cerrada";
    case EPIPE: return "quien leía la salida ya no la lee";
    case EDQUOT: return "se ha superado la cuota de disco";
    case EFBIG: return "el archivo de salida no puede crecer más";
    case EIO: return "error de entrada/salida";
    default:
        // Any other code is shown with its number and the system's text.
        return "error " + std::to_string(error) + " del sistema (" + std::strerror(error) + ")";
    }
}

// The help or the version on standard output; like coreutils, a failure to
// write it is an error, not a silent success.
int print_answer(const ProgramIdentity& identity, const CommandLineOutcome& answer)
{
    const int error = print(stdout, answer.text);
    if (error == 0) return 0;
    const std::string what =
        answer.action == CommandLineAction::kShowHelp ? "la ayuda" : "la versión";
    // The result of this second print is not checked; the status is 1 either way.
    print(stderr, identity.name + ": no se pudo escribir " + what + ": " +
                      write_failure_reason(error) + ".\n");
    return kExitWriteFailed;
}

}  // namespace

StartDecision decide_start(const std::vector<std::string>& arguments,
                           const ProgramIdentity& identity, PlatformPolicy policy,
                           const ToolkitChecks& toolkit)
{
    const CommandLineOutcome command_line = read_command_line(arguments, identity);
    switch (command_line.action) {
    case CommandLineAction::kShowHelp:
    // Exits with 0 when the text was written.
    case CommandLineAction::kShowVersion: return {print_answer(identity, command_line), {}, {}, {}};
    case CommandLineAction::kRefuse:
        // The refusal comes without its newline.
        print(stderr, command_line.text + "\n");
        return {kExitBadCommandLine, {}, {}, {}};
    case CommandLineAction::kRun: break;
    }
    // Only a non-empty line is printed.
    if (const std::string repaired = toolkit.repair_environment(identity.name); !repaired.empty())
        print(stderr, repaired + "\n");

    const session::SessionEnvironment environment = session::read_session_environment();
    // Under kX11OnWayland this may be "xcb"; otherwise it is "" and Qt makes its own choice.
    std::string platform = policy == PlatformPolicy::kX11OnWayland
                               ? session::launcher_platform(environment)
                               : std::string();
    // Looked up only where a platform is named: finding them may cost a read
    // of every plugin's header.
    const std::vector<std::string> available =
        environment.qt_platform.empty() ? std::vector<std::string>() : toolkit.platform_names();
    session::DisplayPlan plan = session::plan_displays(environment, platform, available);
    session::DisplayConnection display = session::open_any_display(plan, environment);
    // Retried only when the launcher chose the platform; a platform chosen by the user is not
    // overridden.
    if (!platform.empty() && !display.opened()) {
        // A DISPLAY left over from elsewhere is no XWayland: native then.
        platform.clear();
        // Assigning releases the failed attempt, which holds no connection.
        plan = session::plan_displays(environment, platform, available);
        display = session::open_any_display(plan, environment);
    }
    if (!display.opened()) {
        // The message describes the plan that was tried last.
        print(stderr, session::no_display_message(identity.name, plan) + "\n");
        return {kExitNoDisplay, {}, {}, {}};
    }
    // The connection is moved out, so an X connection stays open for the caller.
    return {std::nullopt, platform, std::move(display), command_line.file};
}

}  // namespace rivaroz::startup
