/*
 * Reads a program's arguments before any toolkit starts and decides whether to run, print help,
 * print the version or refuse. read_arguments sorts the arguments into the known flags, unknown
 * options and positional words. read_command_line then applies a fixed order: unknown options,
 * then a value given to a flag, then help, then version, then too many positional words. Refusals
 * are single lines that point to --help, or to an environment variable when Qt's own option was
 * used. The help text is built here, with its prose wrapped to the help width.
 */
#include "platform/startup/command_line.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace rivaroz::startup {

namespace {

// Every unknown option could be named, but a line of thousands helps nobody.
constexpr std::size_t kUnknownOptionsNamed = 4;

struct Option {
    std::array<std::string_view, 2> names;
    std::string_view description;
};
constexpr Option kHelp{{"h", "help"}, "Muestra esta ayuda y termina."};
constexpr Option kVersion{{"v", "version"}, "Muestra la versión y termina."};
// The order here is the order of the help text.
constexpr std::array kOptions{kHelp, kVersion};

bool names(const Option& option, std::string_view name)
{
    return std::ranges::find(option.names, name) != option.names.end();
}

// Options Qt's applications take, and the variable that does the same job
// here: arguments are not handed on to the toolkit.
struct QtOption {
    std::string_view name;
    std::string_view variable;
};
// Matched against the name with its dashes removed, so "-platform" and "--platform" both find
// QT_QPA_PLATFORM.
constexpr std::array kQtOptions{
    QtOption{"platform", "QT_QPA_PLATFORM"},
    QtOption{"platformpluginpath", "QT_QPA_PLATFORM_PLUGIN_PATH"},
    QtOption{"platformtheme", "QT_QPA_PLATFORMTHEME"},
    QtOption{"plugin", "QT_QPA_GENERIC_PLUGINS"},
    QtOption{"display", "DISPLAY"},
    QtOption{"style", "QT_STYLE_OVERRIDE"},
};

struct UnknownOption {
    std::string typed;  // as written, without any "=value"
    std::string name;   // without its dashes
};

struct ReadArguments {
    std::vector<UnknownOption> unknown;
    std::vector<std::string> positional;
    bool value_on_a_flag = false;  // "--help=sí"
    bool help = false;
    bool version = false;
};

ReadArguments read_arguments(const std::vector<std::string>& arguments)
{
    ReadArguments read;
    bool options_ended = false;
    // Starts at 1 to pass over the program's path.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // An empty argument, a lone "-" and every argument after "--" are positional.
        if (options_ended || argument.size() < 2 || argument.front() != '-') {
            read.positional.push_back(argument);
            continue;
        }
        if (argument == "--") {
            options_ended = true;
            continue;
        }
        // Example: "--help=sí" gives typed "--help" and name "help", and marks a value on a flag;
        // "-version" gives "version"; "---x" gives name "-x", which is unknown.
        const std::string typed = argument.substr(0, argument.find('='));
        const std::string name = typed.substr(typed.starts_with("--") ? 2 : 1);
        if (names(kHelp, name)) {
            read.help = true;
        } else if (names(kVersion, name)) {
            read.version = true;
        } else {
            read.unknown.push_back({typed, name});
            // Skips the value check, since an unknown option is refused anyway.
            continue;
        }
        if (typed.size() != argument.size()) read.value_on_a_flag = true;
    }
    return read;
}

// "opción desconocida ..." naming the first few.
std::string unknown_options_named(const std::vector<UnknownOption>& unknown)
{
    std::string what = unknown.size() == 1 ? "opción desconocida " : "opciones desconocidas ";
    for (std::size_t i = 0; i < std::min(unknown.size(), kUnknownOptionsNamed); ++i)
        what += (i == 0 ? "\"" : ", \"") + unknown[i].typed + "\"";
    // Example: six unknown options name four in quotes, then add " y 2 más".
    if (unknown.size() > kUnknownOptionsNamed)
        what += " y " + std::to_string(unknown.size() - kUnknownOptionsNamed) + " más";
    return what;
}

// What to do instead of the first of Qt's options among those named, if any.
std::string qt_option_hint(const std::vector<UnknownOption>& unknown)
{
    // Only the options named in the message are searched, so the hint always refers to one the
    // user can see.
    for (std::size_t i = 0; i < std::min(unknown.size(), kUnknownOptionsNamed); ++i) {
        const auto qt_option = std::ranges::find(kQtOptions, unknown[i].name, &QtOption::name);
        if (qt_option == kQtOptions.end()) continue;
        // With a single unknown option, the message already says which one it is.
        if (unknown.size() == 1) return "use " + std::string(qt_option->variable);
        return "en lugar de \"" + unknown[i].typed + "\" use " + std::string(qt_option->variable);
    }
    return {};
}

// Terminals are 80 columns wide at least.
constexpr std::size_t kHelpWidth = 79;

// Characters, not bytes: every byte but a UTF-8 continuation starts one.
std::size_t columns(std::string_view text)
{
    // Counts each byte that is not of the form 10xxxxxx, so "versión" (8 bytes) takes 7 columns.
    return static_cast<std::size_t>(std::ranges::count_if(
        text, [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }));
}

std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        // Example: splitting "a  b" on ' ' gives "a", "" and "b"; an empty text gives one empty
        // part.
        parts.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// `text` with its lines broken between words to fit kHelpWidth; its own line
// breaks are kept.
std::string wrapped(std::string_view text)
{
    std::string lines;
    for (const std::string_view paragraph : split(text, '\n')) {
        if (!lines.empty()) lines += '\n';
        std::string line;
        for (const std::string_view word : split(paragraph, ' ')) {
            // Empty words from repeated spaces are dropped, so runs of spaces become one space.
            if (word.empty()) continue;
            // A word wider than the limit is not broken; it goes alone on its own line.
            if (!line.empty() && columns(line) + 1 + columns(word) > kHelpWidth) {
                lines += line + '\n';
                line.clear();
            }
            if (!line.empty()) line += ' ';
            line += word;
        }
        // An empty paragraph adds an empty line, which keeps blank lines in the text.
        lines += line;
    }
    return lines;
}

std::string help_text(const ProgramIdentity& identity)
{
    // Example: name "rivaroz" and file_argument "IMAGEN" give "Uso: rivaroz [opción] [IMAGEN]".
    std::string text = "Uso: " + identity.name + " [opción]" +
                       (identity.file_argument.empty() ? "" : " [" + identity.file_argument + "]") +
                       "\n" + wrapped(identity.summary) + "\n\nOpciones:\n";
    for (const Option& option : kOptions) {
        std::string spellings;
        for (const std::string_view name : option.names) {
            if (!spellings.empty()) spellings += ", ";
            spellings += name.size() == 1 ? "-" : "--";
            spellings += name;
        }
        // Pads the spellings to 14 columns so that the descriptions line up: "-h, --help" (10)
        // gets four spaces and "-v, --version" (13) gets one.
        spellings.resize(std::max(spellings.size(), std::size_t{14}), ' ');
        text.append("  ").append(spellings).append("  ").append(option.description).append("\n");
    }
    if (!identity.notes.empty()) text.append("\n").append(wrapped(identity.notes)).append("\n");
    return text;
}

std::string refusal(const ProgramIdentity& identity, const std::string& what)
{
    return identity.name + ": " + what + "; las opciones válidas se ven con " + identity.name +
           " --help.";
}

}  // namespace

std::string program_version()
{
    return RIVAROZ_VERSION;
}

CommandLineOutcome read_command_line(const std::vector<std::string>& arguments,
                                     const ProgramIdentity& identity)
{
    const ReadArguments read = read_arguments(arguments);
    // Unknown options outrank everything, so "--help --foo" is refused.
    if (!read.unknown.empty()) {
        const std::string what = unknown_options_named(read.unknown);
        const std::string hint = qt_option_hint(read.unknown);
        // The hint replaces the pointer to --help.
        if (!hint.empty())
            return {CommandLineAction::kRefuse, identity.name + ": " + what + "; " + hint + "."};
        return {CommandLineAction::kRefuse, refusal(identity, what)};
    }
    if (read.value_on_a_flag)
        return {CommandLineAction::kRefuse, refusal(identity, "línea de órdenes no válida")};
    // Help wins when both help and version are asked for.
    if (read.help) return {CommandLineAction::kShowHelp, help_text(identity)};
    if (read.version) {
        return {CommandLineAction::kShowVersion,
                identity.name + " (RIVAROZ) versión " + program_version() + "\n"};
    }
    // Example: with a file argument, "a b" is refused naming "b"; for a program without one, the
    // first positional word is named.
    const std::size_t files = identity.file_argument.empty() ? 0 : 1;
    if (read.positional.size() > files) {
        return {CommandLineAction::kRefuse,
                refusal(identity, "argumento no esperado \"" + read.positional[files] + "\"")};
    }
    // `file` is empty when no file is given.
    return {CommandLineAction::kRun, {}, read.positional.empty() ? "" : read.positional.front()};
}

}  // namespace rivaroz::startup
