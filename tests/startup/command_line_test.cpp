/*
 * Checks read_command_line, which turns an argument list and a ProgramIdentity into an outcome.
 * The outcome holds an action (run, show help, show version or refuse), a text and, for a program
 * that takes a file, that file. A table test pins each one-line refusal word for word, including
 * the hints that point Qt's own -platform and -display options to environment variables. Other
 * tests pin the one-file limit, the help layout and its eighty-column wrapping, and the version
 * line. joined, lines_of and columns are helpers that label failures and measure the help text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>

#include <string>
#include <vector>

#include "platform/startup/command_line.h"

namespace {

using rivaroz::startup::CommandLineAction;
using rivaroz::startup::read_command_line;

// Built with three fields, so the program takes no file and its usage line names none, as
// AProgramThatTakesAFileIsNamedOneAtMost checks.
const rivaroz::startup::ProgramIdentity kIdentity{"rivaroz", "Resumen de prueba.",
                                                  "Nota de prueba."};

// Rebuilds the command as one line for failure messages; an empty list gives an empty string.
std::string joined(const std::vector<std::string>& arguments)
{
    std::string line;
    // The separator is added only once something is in line, so the result never starts with a
    // space.
    for (const std::string& argument : arguments) line += (line.empty() ? "" : " ") + argument;
    return line;
}

// The text's lines, without their line breaks.
std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    // The piece after the last break is always pushed, so "a\nb\n" gives {"a", "b", ""} and empty
    // text gives one empty line.
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        // When end is npos, substr clamps the length and takes the rest of the text.
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) return lines;
        start = end + 1;
    }
}

// Characters, not bytes.
std::size_t columns(const std::string& line)
{
    std::size_t count = 0;
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so "ó", two bytes,
    // counts as one column.
    for (const char byte : line) count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    return count;
}

TEST(CommandLine, TableOfArgumentsAndWhatTheyDo)
{
    struct Case {
        std::vector<std::string> arguments;
        CommandLineAction action;
        std::string
            text;  // the whole one-line refusal, or "" for a help or version checked elsewhere
    };
    // Builds the usual tail that points to --help; the refusals for Qt's own options end with an
    // environment-variable hint instead, so those are written out in full.
    const auto refusal = [](const std::string& what) {
        return "rivaroz: " + what + "; las opciones válidas se ven con rivaroz --help.";
    };
    // From these rows: help beats version when both are given; an unknown option beats help; a
    // value glued to --help makes the whole line invalid; "-hv" is one unknown word, not -h plus
    // -v; after four unknown options the rest are only counted ("y 1 más"); after "--",
    // "-platform" is a plain argument, which a program without a file refuses as unexpected.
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
    // Help and version texts are checked by the tests below, so here only a refusal's text is
    // compared, and a run must carry no text at all.
    for (const Case& c : cases) {
        const auto outcome = read_command_line(c.arguments, kIdentity);
        const std::string arguments = joined(c.arguments);
        EXPECT_EQ(outcome.action, c.action) << arguments;
        if (c.action == CommandLineAction::kRefuse) {
            EXPECT_EQ(outcome.text, c.text) << arguments;
        }
        if (c.action == CommandLineAction::kRun) {
            EXPECT_TRUE(outcome.text.empty()) << arguments;
        }
    }
}

// A program that opens a file takes one, and only one, after the options.
TEST(CommandLine, AProgramThatTakesAFileIsNamedOneAtMost)
{
    // The fourth field names the file placeholder; giving it lets the program take one file and
    // puts [IMAGEN] in the usage line.
    const rivaroz::startup::ProgramIdentity identity{"doda6.exe", "Resumen.", "", "IMAGEN"};
    const struct {
        std::vector<std::string> arguments;
        CommandLineAction action;
        std::string file_or_refusal;
    } cases[] = {
        {{"doda6.exe"}, CommandLineAction::kRun, ""},
        {{"doda6.exe", "Fractal Kortiva 2026-12-14 11.40.02.png"},
         CommandLineAction::kRun,
         "Fractal Kortiva 2026-12-14 11.40.02.png"},
        {{"doda6.exe", "--", "-vista.png"}, CommandLineAction::kRun, "-vista.png"},
        {{"doda6.exe", "a.png", "b.png"},
         CommandLineAction::kRefuse,
         "doda6.exe: argumento no esperado \"b.png\"; las opciones válidas se ven con doda6.exe "
         "--help."},
        {{"doda6.exe", "-x", "a.png"},
         CommandLineAction::kRefuse,
         "doda6.exe: opción desconocida \"-x\"; las opciones válidas se ven con doda6.exe --help."},
    };
    for (const auto& c : cases) {
        const auto outcome = read_command_line(c.arguments, identity);
        EXPECT_EQ(outcome.action, c.action) << joined(c.arguments);
        // For a run the expected string is the file that was picked up, and for a refusal it is
        // the message. Spaces and dots in a name survive, and "--" lets a name that starts with a
        // dash through as the file.
        EXPECT_EQ(c.action == CommandLineAction::kRun ? outcome.file : outcome.text,
                  c.file_or_refusal)
            << joined(c.arguments);
    }
    // Only the usage line is compared here; both identities share every other part of the help
    // layout.
    EXPECT_EQ(lines_of(read_command_line({"doda6.exe", "--help"}, identity).text).front(),
              "Uso: doda6.exe [opción] [IMAGEN]");
    EXPECT_EQ(lines_of(read_command_line({"rivaroz", "--help"}, kIdentity).text).front(),
              "Uso: rivaroz [opción]");
}

TEST(CommandLine, ThousandsOfUnknownOptionsAreCountedNotListed)
{
    std::vector<std::string> arguments{"rivaroz"};
    // Each option carries "=x"; the expected refusal names the options without their values, lists
    // the first four and counts the other 7996, so the message stays on one line.
    for (int i = 1; i <= 8000; ++i) arguments.push_back("--opción" + std::to_string(i) + "=x");
    const auto outcome = read_command_line(arguments, kIdentity);
    EXPECT_EQ(outcome.action, CommandLineAction::kRefuse);
    EXPECT_EQ(outcome.text,
              "rivaroz: opciones desconocidas \"--opción1\", \"--opción2\", \"--opción3\", "
              "\"--opción4\" y 7996 más; las opciones válidas se ven con rivaroz --help.");
}

TEST(CommandLine, HelpListsBothOptionsInSpanishWithTheProgramsOwnTexts)
{
    const std::string help = read_command_line({"rivaroz", "--help"}, kIdentity).text;
    // The help opens with the usage line followed by the summary, then aligns both options in one
    // column, and closes with the note.
    EXPECT_TRUE(help.starts_with("Uso: rivaroz [opción]\nResumen de prueba.\n")) << help;
    EXPECT_TRUE(help.find("  -h, --help      Muestra esta ayuda y termina.\n") != std::string::npos)
        << help;
    EXPECT_TRUE(help.find("  -v, --version   Muestra la versión y termina.\n") != std::string::npos)
        << help;
    EXPECT_TRUE(help.ends_with("\nNota de prueba.\n")) << help;
}

TEST(CommandLine, EveryHelpLineFitsEightyColumnsAndKeepsItsWords)
{
    // Long enough to wrap over more than two eighty-column lines.
    const std::string words =
        "Dibuja en 3D el Fractal Kortiva, uno de los fractales que abre el menú de "
        "RIVAROZ, con una frase larga que sigue y sigue hasta pasar de largo dos "
        "líneas de terminal.";
    // The same words serve as summary and as the end of the note, and the note also has a line
    // break of its own.
    const rivaroz::startup::ProgramIdentity identity{"doda65.exe", words,
                                                     "Primer párrafo.\n" + words};
    const std::string help = read_command_line({"doda65.exe", "--help"}, identity).text;
    for (const std::string& line : lines_of(help)) {
        // columns counts characters, so accented letters do not push a line over the limit.
        EXPECT_LE(columns(line), 80u) << line;
    }
    std::string flat = help;
    // With breaks turned back into spaces, finding the words exactly twice shows that wrapping
    // only swaps spaces for breaks and neither splits nor drops a word.
    std::ranges::replace(flat, '\n', ' ');
    int found = 0;
    for (std::size_t at = flat.find(words); at != std::string::npos;
         at = flat.find(words, at + words.size()))
        ++found;
    EXPECT_EQ(found, 2) << help;
    // The note's own break is kept, so its first paragraph stands on a line of its own.
    EXPECT_TRUE(help.find("\nPrimer párrafo.\n") != std::string::npos) << help;
}

TEST(CommandLine, VersionIsTheProjectsVersion)
{
    // The expected text uses the PROJECT_VERSION_TEXT macro rather than a literal, so the test
    // follows the project's version; the line ends in a newline.
    EXPECT_EQ(read_command_line({"rivaroz", "--version"}, kIdentity).text,
              std::string("rivaroz (RIVAROZ) versión ") + PROJECT_VERSION_TEXT + "\n");
}

}  // namespace
