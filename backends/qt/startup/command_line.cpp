#include "backends/qt/startup/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <algorithm>

namespace rivaroz::qt {

namespace {

// The unknown option as it was typed: "--x" and "-x" both give the name "x".
QString quoted_option(const QString& name, const QStringList& arguments)
{
    const QString long_form = QStringLiteral("--") + name;
    const bool typed_long = std::ranges::any_of(arguments, [&](const QString& argument) {
        return argument == long_form || argument.startsWith(long_form + QLatin1Char('='));
    });
    return QStringLiteral("\"%1%2\"")
        .arg(typed_long ? QStringLiteral("--") : QStringLiteral("-"), name);
}

// QCommandLineParser's own help and errors are English; these are ours.
QString help_text(const ProgramIdentity& identity, const QList<QCommandLineOption>& options)
{
    QString text =
        QStringLiteral("Uso: %1 [opción]\n%2\n\nOpciones:\n").arg(identity.name, identity.summary);
    for (const QCommandLineOption& option : options) {
        QStringList spellings;
        for (const QString& name : option.names())
            spellings << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
        text +=
            QStringLiteral("  %1  %2\n")
                .arg(spellings.join(QStringLiteral(", ")).leftJustified(14), option.description());
    }
    if (!identity.notes.isEmpty())
        text += QStringLiteral("\n") + identity.notes + QStringLiteral("\n");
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
    parser.addOption(help);
    parser.addOption(version);

    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (unknown.isEmpty())
            return {CommandLineAction::kRefuse,
                    refusal(identity, QStringLiteral("línea de órdenes no válida"))};
        QStringList names;
        for (const QString& name : unknown) names << quoted_option(name, arguments);
        const QString what = unknown.size() == 1 ? QStringLiteral("opción desconocida ")
                                                 : QStringLiteral("opciones desconocidas ");
        return {CommandLineAction::kRefuse,
                refusal(identity, what + names.join(QStringLiteral(", ")))};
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
