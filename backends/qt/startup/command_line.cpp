#include "backends/qt/startup/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <algorithm>
#include <array>

namespace rivaroz::qt {

namespace {

// Every unknown option could be named, but a line of thousands helps nobody.
constexpr qsizetype kUnknownOptionsNamed = 4;

// Options QApplication would take, and the variable that does the same job
// here: arguments are not handed on to Qt.
struct QtOption {
    QLatin1StringView name;
    QLatin1StringView variable;
};
constexpr std::array kQtOptions{
    QtOption{QLatin1StringView("platform"), QLatin1StringView("QT_QPA_PLATFORM")},
    QtOption{QLatin1StringView("platformpluginpath"),
             QLatin1StringView("QT_QPA_PLATFORM_PLUGIN_PATH")},
    QtOption{QLatin1StringView("platformtheme"), QLatin1StringView("QT_QPA_PLATFORMTHEME")},
    QtOption{QLatin1StringView("plugin"), QLatin1StringView("QT_QPA_GENERIC_PLUGINS")},
    QtOption{QLatin1StringView("display"), QLatin1StringView("DISPLAY")},
    QtOption{QLatin1StringView("style"), QLatin1StringView("QT_STYLE_OVERRIDE")},
};

struct UnknownOption {
    QString typed;  // as written, without any "=value"
    QString name;   // without its dashes
};

// The options in `arguments` that are not `known`, in order, as the user typed
// them. A single dash starts a whole word, as in Qt's own "-platform".
QList<UnknownOption> unknown_options(const QStringList& arguments, const QStringList& known)
{
    QList<UnknownOption> unknown;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QStringLiteral("--")) break;
        if (argument.size() < 2 || !argument.startsWith(QLatin1Char('-'))) continue;
        const QString typed = argument.section(QLatin1Char('='), 0, 0);
        const QString name = typed.mid(typed.startsWith(QStringLiteral("--")) ? 2 : 1);
        if (!known.contains(name)) unknown.append({typed, name});
    }
    return unknown;
}

// "opción desconocida ..." naming the first few.
QString unknown_options_named(const QList<UnknownOption>& unknown)
{
    QStringList named;
    for (qsizetype i = 0; i < std::min(unknown.size(), kUnknownOptionsNamed); ++i)
        named << QStringLiteral("\"%1\"").arg(unknown[i].typed);
    QString what = (unknown.size() == 1 ? QStringLiteral("opción desconocida ")
                                        : QStringLiteral("opciones desconocidas ")) +
                   named.join(QStringLiteral(", "));
    if (unknown.size() > kUnknownOptionsNamed)
        what += QStringLiteral(" y %1 más").arg(unknown.size() - kUnknownOptionsNamed);
    return what;
}

// What to do instead of the first of Qt's options among those named, if any.
QString qt_option_hint(const QList<UnknownOption>& unknown)
{
    for (qsizetype i = 0; i < std::min(unknown.size(), kUnknownOptionsNamed); ++i) {
        const auto qt_option = std::ranges::find(kQtOptions, unknown[i].name, &QtOption::name);
        if (qt_option == kQtOptions.end()) continue;
        if (unknown.size() == 1) return QStringLiteral("use %1").arg(qt_option->variable);
        return QStringLiteral("en lugar de \"%1\" use %2")
            .arg(unknown[i].typed, qt_option->variable);
    }
    return {};
}

// Terminals are 80 columns wide at least.
constexpr qsizetype kHelpWidth = 79;

// `text` with its lines broken between words to fit kHelpWidth; its own line
// breaks are kept.
QString wrapped(const QString& text)
{
    QStringList lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QString line;
        for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (!line.isEmpty() && line.size() + 1 + word.size() > kHelpWidth) {
                lines << line;
                line.clear();
            }
            line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
        }
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

// QCommandLineParser's own help and errors are English; these are ours.
QString help_text(const ProgramIdentity& identity, const QList<QCommandLineOption>& options)
{
    QString text = QStringLiteral("Uso: %1 [opción]\n%2\n\nOpciones:\n")
                       .arg(identity.name, wrapped(identity.summary));
    for (const QCommandLineOption& option : options) {
        QStringList spellings;
        for (const QString& name : option.names())
            spellings << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
        text +=
            QStringLiteral("  %1  %2\n")
                .arg(spellings.join(QStringLiteral(", ")).leftJustified(14), option.description());
    }
    if (!identity.notes.isEmpty())
        text += QStringLiteral("\n") + wrapped(identity.notes) + QStringLiteral("\n");
    return text;
}

QString refusal(const ProgramIdentity& identity, const QString& what)
{
    return QStringLiteral("%1: %2; las opciones válidas se ven con %1 --help.")
        .arg(identity.name, what);
}

}  // namespace

QString program_version()
{
    return QStringLiteral(RIVAROZ_VERSION);
}

CommandLineOutcome read_command_line(const QStringList& arguments, const ProgramIdentity& identity)
{
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Muestra esta ayuda y termina."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Muestra la versión y termina."));
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(help);
    parser.addOption(version);

    if (!parser.parse(arguments)) {
        const QList<UnknownOption> unknown =
            unknown_options(arguments, help.names() + version.names());
        if (unknown.isEmpty())
            return {CommandLineAction::kRefuse,
                    refusal(identity, QStringLiteral("línea de órdenes no válida"))};
        const QString what = unknown_options_named(unknown);
        const QString hint = qt_option_hint(unknown);
        if (!hint.isEmpty())
            return {CommandLineAction::kRefuse,
                    QStringLiteral("%1: %2; %3.").arg(identity.name, what, hint)};
        return {CommandLineAction::kRefuse, refusal(identity, what)};
    }
    if (parser.isSet(help))
        return {CommandLineAction::kShowHelp, help_text(identity, {help, version})};
    if (parser.isSet(version)) {
        return {CommandLineAction::kShowVersion,
                QStringLiteral("%1 (RIVAROZ) versión %2\n").arg(identity.name, program_version())};
    }
    if (!parser.positionalArguments().isEmpty()) {
        return {CommandLineAction::kRefuse,
                refusal(identity, QStringLiteral("argumento no esperado \"%1\"")
                                      .arg(parser.positionalArguments().first()))};
    }
    return {CommandLineAction::kRun, {}};
}

}  // namespace rivaroz::qt
