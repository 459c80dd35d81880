/*
 * Builds every GL program the GPU renderer uses from the GLSL sources after a ShaderEdit. It loads
 * them as binaries from the program cache or compiles them and saves their binaries there. The
 * order of the source list fixes where each program sits: two per marched formula (cones, then
 * march), then seven shared ones, which build hands out by index. The cache key joins the driver
 * string with every vertex and fragment text, so a change to either is a different key. forget
 * drops every GL name without a GL call.
 */
#include "gpu_programs.h"

#include <cstddef>
#include <optional>
#include <string_view>

#include "catalog.h"
#include "glsl_sources.h"
#include "program_cache.h"

namespace fractals {

namespace {

// Each catalog row whose renderer is marched expands to "+1" and the others to nothing; three
// marched rows give 0 +1 +1 +1 = 3.
constexpr int kFormulaCount = 0
#define FRACTALS_COUNT_marched +1
#define FRACTALS_COUNT_points
#define FRACTALS_COUNT_landscape
#define FRACTAL(item, caption, program, title, scene, renderer, estimator, shows) \
    FRACTALS_COUNT_##renderer
#include "../catalog.def"
#undef FRACTALS_COUNT_marched
#undef FRACTALS_COUNT_points
#undef FRACTALS_COUNT_landscape
    ;

// The GLSL of a formula's estimator: the file named as the catalog's
// estimator column.
std::string_view estimator_source(Formula formula)
{
    // One case for each marched row, returning the GLSL named by its estimator column with "_glsl"
    // added. Points and landscape rows add no case.
    switch (formula) {
#define FRACTALS_GLSL_marched(scene, estimator) \
    case Formula::scene:                        \
        return glsl::estimator##_glsl;
#define FRACTALS_GLSL_points(scene, estimator)
#define FRACTALS_GLSL_landscape(scene, estimator)
#define FRACTAL(item, caption, program, title, scene, renderer, estimator, shows) \
    FRACTALS_GLSL_##renderer(scene, estimator)
#include "../catalog.def"
#undef FRACTALS_GLSL_marched
#undef FRACTALS_GLSL_points
#undef FRACTALS_GLSL_landscape
    }
    // Any formula without a case gives an empty source.
    return {};
}

std::string edited(std::string_view source, const ShaderEdit& edit)
{
    std::string text(source);
    // An empty `from` would match at every position without end, so the text is returned
    // unchanged.
    if (edit.from.empty()) return text;
    // The search resumes after the inserted `to`, so a `to` that contains `from` is not replaced
    // again. Editing "a" from "a" to "aa" gives "aa": the next search starts at 2 and finds
    // nothing.
    for (std::size_t at = text.find(edit.from); at != std::string::npos;
         at = text.find(edit.from, at + edit.to.size()))
        text.replace(at, edit.from.size(), edit.to);
    return text;
}

}  // namespace

void GpuPrograms::build(const GlFunctions& gl, const std::string& driver, const ShaderEdit& edit,
                        const ProgramCache* cache)
{
    struct Source {
        std::string fragment;
        const char* what;
        std::string vertex = {};  // the covering triangle when empty
    };
    // The shared pieces are edited once and reused in every formula's sources.
    const std::string cover = edited(glsl::cover_vert, edit);
    const std::string prelude = edited(glsl::prelude_glsl, edit);
    const std::string shade = edited(glsl::shade_glsl, edit);
    const std::string cones = edited(glsl::cones_frag, edit);
    const std::string march = edited(glsl::march_frag, edit);
    std::vector<Source> sources;
    for (int f = 0; f < kFormulaCount; ++f) {
        const std::string estimator = edited(estimator_source(static_cast<Formula>(f)), edit);
        // The cones and the march share the prelude and the estimator; only the march adds the
        // shading.
        sources.push_back({prelude + estimator + cones, "los conos"});
        sources.push_back({prelude + estimator + shade + march, "la marcha"});
    }
    sources.push_back({edited(glsl::blur_frag, edit), "el desenfoque"});
    sources.push_back({edited(glsl::halo_frag, edit), "el halo"});
    sources.push_back({edited(glsl::island_frag, edit), "la isla"});
    sources.push_back(
        {edited(glsl::points_frag, edit), "los puntos", edited(glsl::points_vert, edit)});
    sources.push_back({edited(glsl::cloud_frag, edit), "la nube"});
    sources.push_back({edited(glsl::sample_add_frag, edit), "la suma de muestras"});
    sources.push_back({edited(glsl::sample_average_frag, edit), "la media de muestras"});
    // Any change to the driver, the covering triangle or any source gives a different key, so
    // stale binaries are never looked up.
    std::string key = driver + '\n' + cover;
    for (const Source& source : sources) key += '\n' + source.vertex + '\n' + source.fragment;

    std::vector<GlProgram> programs;
    GLint formats = 0;
    gl.GetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    // A driver with no binary formats uses no cache at all: nothing is loaded and nothing is
    // saved.
    if (formats <= 0) cache = nullptr;
    if (cache != nullptr) {
        if (const std::optional<std::string> bytes = cache->load(key)) {
            const auto binaries = unpack_programs(*bytes);
            // The set loads only when it unpacks and holds one binary per source. The loop stops
            // at the first binary the driver refuses.
            bool loaded = binaries && binaries->size() == sources.size();
            for (std::size_t i = 0; loaded && i < sources.size(); ++i) {
                GlProgram program;
                loaded = GlProgram::from_binary(gl, (*binaries)[i].format, (*binaries)[i].bytes,
                                                program);
                // A refused program is still pushed; the whole list is cleared below when any
                // failed.
                programs.push_back(std::move(program));
            }
            if (loaded) {
                from_cache = true;
            } else {
                // The stale entry is forgotten and the note names its file. from_cache stays
                // false, so every program is compiled below.
                programs.clear();
                cache_note = "los programas guardados en " + cache->file_for(key).string() +
                             " ya no cargan; se compilan de nuevo";
                cache->forget(key);
            }
        }
    }
    // Each program is compiled and linked in turn, and a refused shader throws GpuFailure out of
    // build. Its binary is asked for right after linking.
    if (!from_cache) {
        std::vector<ProgramBinary> binaries;
        for (const Source& source : sources) {
            const std::string_view vertex =
                source.vertex.empty() ? std::string_view(cover) : source.vertex;
            programs.emplace_back(gl, std::initializer_list<std::string_view>{vertex},
                                  std::initializer_list<std::string_view>{source.fragment},
                                  source.what);
            ProgramBinary binary;
            GLenum format = 0;
            if (cache != nullptr && programs.back().binary(format, binary.bytes)) {
                binary.format = format;
                binaries.push_back(std::move(binary));
            }
        }
        // Saved only when every program gave a binary, so a partial set never enters the cache.
        if (cache != nullptr && binaries.size() == sources.size())
            cache->save(key, pack_programs(binaries));
    }
    // With kFormulaCount 3, formula 1 takes programs 2 and 3, blur takes 6 and sample_average
    // takes 12.
    for (int f = 0; f < kFormulaCount; ++f) {
        formulas.push_back({std::move(programs[static_cast<std::size_t>(2 * f)]),
                            std::move(programs[static_cast<std::size_t>(2 * f + 1)])});
    }
    blur = std::move(programs[static_cast<std::size_t>(2 * kFormulaCount)]);
    halo = std::move(programs[static_cast<std::size_t>(2 * kFormulaCount + 1)]);
    island = std::move(programs[static_cast<std::size_t>(2 * kFormulaCount + 2)]);
    points = std::move(programs[static_cast<std::size_t>(2 * kFormulaCount + 3)]);
    cloud = std::move(programs[static_cast<std::size_t>(2 * kFormulaCount + 4)]);
    sample_add = std::move(programs[static_cast<std::size_t>(2 * kFormulaCount + 5)]);
    sample_average = std::move(programs[static_cast<std::size_t>(2 * kFormulaCount + 6)]);
}

// Only names are dropped; the vertex arrays and targets are not handled here.
void GpuPrograms::forget()
{
    for (FormulaPrograms& programs : formulas) {
        programs.cones.forget();
        programs.march.forget();
    }
    for (GlProgram* program :
         {&blur, &halo, &island, &points, &cloud, &sample_add, &sample_average})
        program->forget();
}

}  // namespace fractals
