/*
 * Adapts the toolkit-neutral startup decision to Qt. It converts argv and the identity to
 * std::string, supplies Qt's plugin listing and scale-factor repair as the checks, and maps the
 * platform policy. QtArguments then builds the argument vector QApplication takes. The naming and
 * translation helpers need the application to exist first.
 */
#include "backends/qt/startup/start_up.h"

#include <QGuiApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "backends/qt/startup/platform_plugins.h"
#include "backends/qt/startup/scale_factor.h"

namespace rivaroz::qt {

StartDecision decide_start(int argc, char** argv, const ProgramIdentity& identity,
                           PlatformPolicy policy)
{
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i)
        arguments.push_back(QString::fromLocal8Bit(argv[i]).toStdString());
    const startup::ToolkitChecks qt_checks{
        .platform_names = platform_plugin_names,
        .repair_environment =
            [](const std::string& program) {
                // An empty result means the environment was left unchanged.
                return drop_unusable_scale_factor(QString::fromStdString(program)).toStdString();
            },
    };
    return startup::decide_start(
        arguments,
        {identity.name.toStdString(), identity.summary.toStdString(), identity.notes.toStdString(),
         identity.file_argument.toStdString()},
        policy == PlatformPolicy::kX11OnWayland ? startup::PlatformPolicy::kX11OnWayland
                                                : startup::PlatformPolicy::kToolkitDefault,
        qt_checks);
}

QtArguments::QtArguments(int argc, char** argv, const std::string& platform)
    : values_(argv, argv + argc), count_(argc)
{
    if (!platform.empty()) {
        // added_ is filled before its data() pointers are taken and never changes afterwards, so
        // they stay valid. For example, argc 1 with platform xcb gives count 3: the program,
        // -platform and xcb.
        added_ = {"-platform", platform};
        for (std::string& argument : added_) values_.push_back(argument.data());
        count_ += static_cast<int>(added_.size());
    }
    // Ends with a null pointer, as argv does; count_ does not include it.
    values_.push_back(nullptr);
}

void name_application()
{
    // Also the X11 window class, by which X11 task bars group the programs.
    QGuiApplication::setApplicationName(QStringLiteral("RIVAROZ"));
    QGuiApplication::setApplicationVersion(QString::fromStdString(startup::program_version()));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopEntryId));
}

void use_spanish_for_qt_texts()
{
    // Owned by the application, which outlives every dialog.
    auto* translator = new QTranslator(QCoreApplication::instance());
    // Loaded from Qt's translations folder. When the file is absent nothing is installed, and the
    // translator stays unused under the application.
    if (translator->load(QStringLiteral("qtbase_es"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    }
}

}  // namespace rivaroz::qt
