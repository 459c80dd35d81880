#include "backends/qt/startup/start_up.h"

#include <QGuiApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdio>
#include <utility>

#include "platform/session/display_message.h"
#include "platform/session/display_plan.h"
#include "platform/session/session_environment.h"

namespace rivaroz::qt {

namespace {

constexpr int kExitNoDisplay = 1;
constexpr int kExitBadCommandLine = 2;

void print(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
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
    case CommandLineAction::kShowVersion: print(stdout, command_line.text); return {0, {}, {}};
    case CommandLineAction::kRefuse:
        print(stderr, command_line.text + QStringLiteral("\n"));
        return {kExitBadCommandLine, {}, {}};
    case CommandLineAction::kRun: break;
    }

    const session::SessionEnvironment environment = session::read_session_environment();
    std::string platform = policy == PlatformPolicy::kX11OnWayland
                               ? session::launcher_platform(environment)
                               : std::string();
    session::DisplayPlan plan = session::plan_displays(environment, platform);
    session::DisplayConnection display = session::open_any_display(plan, environment);
    if (!platform.empty() && !display.opened()) {
        // A DISPLAY left over from elsewhere is no XWayland: native then.
        platform.clear();
        plan = session::plan_displays(environment, platform);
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
