#include <gtest/gtest.h>

#include <vector>

#include "backends/qt/startup/command_line.h"

namespace {

using rivaroz::qt::CommandLineAction;
using rivaroz::qt::read_command_line;

const rivaroz::qt::ProgramIdentity kIdentity{QStringLiteral("rivaroz"),
                                             QStringLiteral("Resumen de prueba."),
                                             QStringLiteral("Nota de prueba.")};

TEST(CommandLine, TableOfArgumentsAndWhatTheyDo)
{
    struct Case {
        QStringList arguments;
        CommandLineAction action;
        QString text;  // the whole one-line refusal, or "" for a help or version checked elsewhere
    };
    const auto refusal = [](const QString& what) {
        return QStringLiteral("rivaroz: %1; las opciones válidas se ven con rivaroz --help.")
            .arg(what);
    };
    const std::vector<Case> cases{
        {{"rivaroz"}, CommandLineAction::kRun, ""},
        {{"rivaroz", "--help"}, CommandLineAction::kShowHelp, ""},
        {{"rivaroz", "-h"}, CommandLineAction::kShowHelp, ""},
        {{"rivaroz", "--version"}, CommandLineAction::kShowVersion, ""},
        {{"rivaroz", "-v"}, CommandLineAction::kShowVersion, ""},
        {{"rivaroz", "--version", "--help"}, CommandLineAction::kShowHelp, ""},
        {{"rivaroz", "--bogus"},
         CommandLineAction::kRefuse,
         refusal("opción desconocida \"--bogus\"")},
        {{"rivaroz", "-x", "--help"},
         CommandLineAction::kRefuse,
         refusal("opción desconocida \"-x\"")},
        {{"rivaroz", "--a", "-b"},
         CommandLineAction::kRefuse,
         refusal("opciones desconocidas \"--a\", \"-b\"")},
        {{"rivaroz", "fichero"},
         CommandLineAction::kRefuse,
         refusal("argumento no esperado \"fichero\"")},
        {{"rivaroz", "--help=sí"},
         CommandLineAction::kRefuse,
         refusal("línea de órdenes no válida")},
        // A single dash starts a whole word, as Qt's own options do.
        {{"rivaroz", "-help"}, CommandLineAction::kShowHelp, ""},
        {{"rivaroz", "-hv"}, CommandLineAction::kRefuse, refusal("opción desconocida \"-hv\"")},
        {{"rivaroz", "-platform", "offscreen"},
         CommandLineAction::kRefuse,
         "rivaroz: opción desconocida \"-platform\"; use QT_QPA_PLATFORM."},
        {{"rivaroz", "--platform=xcb"},
         CommandLineAction::kRefuse,
         "rivaroz: opción desconocida \"--platform\"; use QT_QPA_PLATFORM."},
        {{"rivaroz", "-x", "-display", ":0"},
         CommandLineAction::kRefuse,
         "rivaroz: opciones desconocidas \"-x\", \"-display\"; en lugar de \"-display\" use "
         "DISPLAY."},
        {{"rivaroz", "-a", "-b", "-c", "-d", "-style", "fusion"},
         CommandLineAction::kRefuse,
         refusal("opciones desconocidas \"-a\", \"-b\", \"-c\", \"-d\" y 1 más")},
        {{"rivaroz", "--", "-platform"},
         CommandLineAction::kRefuse,
         refusal("argumento no esperado \"-platform\"")},
    };
    for (const Case& c : cases) {
        const auto outcome = read_command_line(c.arguments, kIdentity);
        const std::string arguments = c.arguments.join(' ').toStdString();
        EXPECT_EQ(outcome.action, c.action) << arguments;
        if (c.action == CommandLineAction::kRefuse) {
            EXPECT_EQ(outcome.text.toStdString(), c.text.toStdString()) << arguments;
        }
        if (c.action == CommandLineAction::kRun) {
            EXPECT_TRUE(outcome.text.isEmpty()) << arguments;
        }
    }
}

TEST(CommandLine, ThousandsOfUnknownOptionsAreCountedNotListed)
{
    QStringList arguments{QStringLiteral("rivaroz")};
    for (int i = 1; i <= 8000; ++i) arguments << QStringLiteral("--opción%1=x").arg(i);
    const auto outcome = read_command_line(arguments, kIdentity);
    EXPECT_EQ(outcome.action, CommandLineAction::kRefuse);
    EXPECT_EQ(outcome.text.toStdString(),
              "rivaroz: opciones desconocidas \"--opción1\", \"--opción2\", \"--opción3\", "
              "\"--opción4\" y 7996 más; las opciones válidas se ven con rivaroz --help.");
}

TEST(CommandLine, HelpListsBothOptionsInSpanishWithTheProgramsOwnTexts)
{
    const QString help = read_command_line({"rivaroz", "--help"}, kIdentity).text;
    EXPECT_TRUE(help.startsWith(QStringLiteral("Uso: rivaroz [opción]\nResumen de prueba.\n")))
        << help.toStdString();
    EXPECT_TRUE(help.contains(QStringLiteral("  -h, --help      Muestra esta ayuda y termina.\n")))
        << help.toStdString();
    EXPECT_TRUE(help.contains(QStringLiteral("  -v, --version   Muestra la versión y termina.\n")))
        << help.toStdString();
    EXPECT_TRUE(help.endsWith(QStringLiteral("\nNota de prueba.\n"))) << help.toStdString();
}

TEST(CommandLine, EveryHelpLineFitsEightyColumnsAndKeepsItsWords)
{
    const QString words = QStringLiteral(
        "Dibuja en 3D el Fractal Kortiva, uno de los fractales que abre el menú de "
        "RIVAROZ, con una frase larga que sigue y sigue hasta pasar de largo dos "
        "líneas de terminal.");
    const rivaroz::qt::ProgramIdentity identity{QStringLiteral("doda65.exe"), words,
                                                QStringLiteral("Primer párrafo.\n") + words};
    const QString help = read_command_line({"doda65.exe", "--help"}, identity).text;
    for (const QString& line : help.split(QLatin1Char('\n'))) {
        EXPECT_LE(line.size(), 80) << line.toStdString();
    }
    QString flat = help;
    flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
    EXPECT_EQ(flat.count(words), 2) << help.toStdString();
    EXPECT_TRUE(help.contains(QStringLiteral("\nPrimer párrafo.\n"))) << help.toStdString();
}

TEST(CommandLine, VersionIsTheProjectsVersion)
{
    EXPECT_EQ(read_command_line({"rivaroz", "--version"}, kIdentity).text.toStdString(),
              QStringLiteral("rivaroz (RIVAROZ) versión %1\n")
                  .arg(QStringLiteral(PROJECT_VERSION_TEXT))
                  .toStdString());
}

}  // namespace
