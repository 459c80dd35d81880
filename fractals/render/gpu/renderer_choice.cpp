/*
 * Reads the RIVAROZ_RENDERER value into a RendererChoice, recognises software rasterisers by their
 * GL_RENDERER name, and writes tagged lines to stderr. The value is lowercased and split on
 * commas, each word trimmed, so " GPU , Verbose " reads as gpu and verbose. An unknown word is
 * reported once, and the words that were understood still count.
 */
#include "renderer_choice.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace fractals {

namespace {

std::string lower(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

std::string_view trimmed(std::string_view word)
{
    while (!word.empty() && std::isspace(static_cast<unsigned char>(word.front())))
        word.remove_prefix(1);
    while (!word.empty() && std::isspace(static_cast<unsigned char>(word.back())))
        word.remove_suffix(1);
    return word;
}

}  // namespace

RendererChoice renderer_choice_from(std::string_view value)
{
    RendererChoice choice;
    const std::string text = lower(value);
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        const std::string_view word = trimmed(rest.substr(0, comma));
        // With no comma left, the whole remainder is the last word.
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
        // Later words override earlier ones: "gpu,cpu" gives kCpu. Empty words from ",," or a
        // trailing comma are skipped, and only the first unknown word is kept: "gpu,foo,bar"
        // reports "foo".
        if (word == "gpu")
            choice.wanted = RendererChoice::Wanted::kGpu;
        else if (word == "cpu")
            choice.wanted = RendererChoice::Wanted::kCpu;
        else if (word == "verbose")
            choice.verbose = true;
        else if (!word.empty() && choice.not_understood.empty())
            choice.not_understood = std::string(word);
    }
    return choice;
}

RendererChoice renderer_choice_from_environment()
{
    const char* value = std::getenv("RIVAROZ_RENDERER");
    // An unset variable parses as empty, which leaves the choice automatic and not verbose.
    RendererChoice choice = renderer_choice_from(value != nullptr ? value : "");
    if (!choice.not_understood.empty()) {
        // `value` is not null here, since an unknown word needs some text to come from.
        say_about_renderer("RIVAROZ_RENDERER=" + std::string(value) + ": «" +
                           choice.not_understood +
                           "» no es gpu, cpu ni verbose; el resto se tiene en cuenta.");
    }
    return choice;
}

bool is_software_rasteriser(std::string_view renderer)
{
    const std::string name = lower(renderer);
    // Substring match on the lowercased name, so "llvmpipe (LLVM 15.0.6, 256 bits)" counts.
    for (const char* software :
         {"llvmpipe", "softpipe", "swrast", "gdi generic", "microsoft basic render driver"}) {
        if (name.find(software) != std::string::npos) return true;
    }
    return false;
}

void say_about_renderer(const std::string& line)
{
    std::fprintf(stderr, "RIVAROZ: %s\n", line.c_str());
    // Flushed so the line shows at once even when stderr is buffered.
    std::fflush(stderr);
}

}  // namespace fractals
