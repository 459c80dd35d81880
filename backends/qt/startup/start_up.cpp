#include "backends/qt/startup/start_up.h"

#include <QGuiApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "backends/qt/startup/platform_plugins.h"
#include "backends/qt/startup/scale_factor.h"
#include "platform/session/display_message.h"
#include "platform/session/display_plan.h"
#include "platform/session/session_environment.h"

namespace rivaroz::qt {

namespace {

constexpr int kExitNoDisplay = 1;
constexpr int kExitBadCommandLine = 2;
constexpr int kExitWriteFailed = 1;

// Writes the whole text; the errno of a failure, or 0.
int print(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    errno = 0;
    const bool written = std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()),
                                     stream) == static_cast<std::size_t>(bytes.size()) &&
                         std::fflush(stream) == 0 && !std::ferror(stream);
    if (written) return 0;
    return errno != 0 ? errno : EIO;
}

QString write_failure_reason(int error)
{
    switch (error) {
    case ENOSPC: return QStringLiteral("no queda espacio en el dispositivo");
    case EBADF: return QStringLiteral("la salida estándar está cerrada");
    case EPIPE: return QStringLiteral("quien leía la salida ya no la lee");
    case EDQUOT: return QStringLiteral("se ha superado la cuota de disco");
    case EFBIG: return QStringLiteral("el archivo de salida no puede crecer más");
    case EIO: return QStringLiteral("error de entrada/salida");
    default:
        return QStringLiteral("error %1 del sistema (%2)")
            .arg(error)
            .arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

// The help or the version on standard output; like coreutils, a failure to
// write it is an error, not a silent success.
int print_answer(const ProgramIdentity& identity, const CommandLineOutcome& answer)
{
    const int error = print(stdout, answer.text);
    if (error == 0) return 0;
    const QString what = answer.action == CommandLineAction::kShowHelp
                             ? QStringLiteral("la ayuda")
                             : QStringLiteral("la versión");
    print(stderr, QStringLiteral("%1: no se pudo escribir %2: %3.\n")
                      .arg(identity.name, what, write_failure_reason(error)));
    return kExitWriteFailed;
}

}  // namespace

StartDecision decide_start(int argc, char** argv, const ProgramIdentity& identity,
                           PlatformPolicy policy)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLineOutcome command_line = read_command_line(arguments, identity);
    switch (command_line.action) {
    case CommandLineAction::kShowHelp:
    case CommandLineAction::kShowVersion: return {print_answer(identity, command_line), {}, {}};
    case CommandLineAction::kRefuse:
        print(stderr, command_line.text + QStringLiteral("\n"));
        return {kExitBadCommandLine, {}, {}};
    case CommandLineAction::kRun: break;
    }
    if (const QString dropped = drop_unusable_scale_factor(identity.name); !dropped.isEmpty())
        print(stderr, dropped + QStringLiteral("\n"));

    const session::SessionEnvironment environment = session::read_session_environment();
    std::string platform = policy == PlatformPolicy::kX11OnWayland
                               ? session::launcher_platform(environment)
                               : std::string();
    // Looked up only where a platform is named: finding them costs a read of
    // every plugin's header.
    const std::vector<std::string> available =
        environment.qt_platform.empty() ? std::vector<std::string>() : platform_plugin_names();
    session::DisplayPlan plan = session::plan_displays(environment, platform, available);
    session::DisplayConnection display = session::open_any_display(plan, environment);
    if (!platform.empty() && !display.opened()) {
        // A DISPLAY left over from elsewhere is no XWayland: native then.
        platform.clear();
        plan = session::plan_displays(environment, platform, available);
        display = session::open_any_display(plan, environment);
    }
    if (!display.opened()) {
        print(stderr, QString::fromStdString(
                          session::no_display_message(identity.name.toStdString(), plan)) +
                          QStringLiteral("\n"));
        return {kExitNoDisplay, {}, {}};
    }
    return {std::nullopt, platform, std::move(display)};
}

QtArguments::QtArguments(int argc, char** argv, const std::string& platform)
    : values_(argv, argv + argc), count_(argc)
{
    if (!platform.empty()) {
        added_ = {"-platform", platform};
        for (std::string& argument : added_) values_.push_back(argument.data());
        count_ += static_cast<int>(added_.size());
    }
    values_.push_back(nullptr);
}

void name_application()
{
    // Also the X11 window class, by which X11 task bars group the programs.
    QGuiApplication::setApplicationName(QStringLiteral("RIVAROZ"));
    QGuiApplication::setApplicationVersion(program_version());
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopEntryId));
}

void use_spanish_for_qt_texts()
{
    // Owned by the application, which outlives every dialog.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QStringLiteral("qtbase_es"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    }
}

}  // namespace rivaroz::qt
