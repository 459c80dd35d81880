#pragma once

#include <string>
#include <string_view>

namespace fractals {

// Which renderer draws the marched fractals, as RIVAROZ_RENDERER asks:
// "gpu" or "cpu" forces one, "verbose" says on stderr which one draws and
// on what; any of them may be joined by commas ("gpu,verbose"). Unset, the
// GPU draws when the context is a hardware one.
struct RendererChoice {
    enum class Wanted { kAutomatic, kGpu, kCpu };
    Wanted wanted = Wanted::kAutomatic;
    bool verbose = false;
    // A word that means nothing here, for a line on stderr; empty if none.
    std::string not_understood;
};

RendererChoice renderer_choice_from(std::string_view value);
RendererChoice renderer_choice_from_environment();

// Whether a GL_RENDERER string names a software rasteriser (Mesa's
// llvmpipe, softpipe and swrast, Windows' own "GDI Generic" and "Microsoft
// Basic Render Driver"), which a processor's own renderer outruns.
bool is_software_rasteriser(std::string_view renderer);

// Says one line on stderr, "RIVAROZ: " first.
void say_about_renderer(const std::string& line);

}  // namespace fractals
