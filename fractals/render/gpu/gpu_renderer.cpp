#include "gpu_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "gl_api.h"
#include "gl_target.h"
#include "gl_island.h"
#include "gl_point_cloud.h"
#include "gl_still_sums.h"
#include "glsl_sources.h"
#include "ray_scenes.h"

namespace fractals {

namespace {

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
    return {};
}

// The halo's blur, as the CPU renderer sizes it.
int halo_radius(int picture_height)
{
    return std::max(2, picture_height / 40);
}

int halo_reach(int picture_height)
{
    return 2 * (halo_radius(picture_height) + 1);
}

std::string edited(std::string_view source, const ShaderEdit& edit)
{
    std::string text(source);
    if (edit.from.empty()) return text;
    for (std::size_t at = text.find(edit.from); at != std::string::npos;
         at = text.find(edit.from, at + edit.to.size()))
        text.replace(at, edit.from.size(), edit.to);
    return text;
}

const char* gl_text(const GlFunctions& gl, GLenum name)
{
    const auto* text = reinterpret_cast<const char*>(gl.GetString(name));
    return text != nullptr ? text : "";
}

struct FormulaPrograms {
    GlProgram cones, march;
};

}  // namespace

struct GpuRenderer::State {
    explicit State(std::unique_ptr<GlContext> c) : context(std::move(c)) {}

    std::unique_ptr<GlContext> context;
    GlFunctions gl;
    std::thread::id bound;
    std::string renderer_name;
    GLuint vertex_array = 0;
    std::vector<FormulaPrograms> formulas;
    GlProgram blur, halo, island, points, cloud, sample_add, sample_average;
    std::optional<GlIsland> island_drawing;
    std::optional<GlPointCloud> cloud_drawing;
    std::optional<GlTarget> starts, picture, blur_a, blur_b, composed;
    std::map<const void*, GlStillSums> stills;
    std::array<std::optional<RayScene>, kSceneCount> scenes;
    bool from_cache = false;
    std::string cache_note;

    void bind()
    {
        if (bound == std::this_thread::get_id()) return;
        if (!context->make_current()) throw GpuFailure("se perdió el contexto OpenGL");
        bound = std::this_thread::get_id();
    }

    void check_lost() const
    {
        if (gl.GetGraphicsResetStatus != nullptr && gl.GetGraphicsResetStatus() != GL_NO_ERROR)
            throw GpuFailure("se perdió el contexto OpenGL (reinicio de la tarjeta)");
        if (gl.GetError() == GL_CONTEXT_LOST) throw GpuFailure("se perdió el contexto OpenGL");
    }

    // Every program, from the cache or compiled (and then kept there).
    void build_programs(const ShaderEdit& edit, const ProgramCache* cache)
    {
        struct Source {
            std::string fragment;
            const char* what;
            std::string vertex = {};  // the covering triangle when empty
        };
        const std::string cover = edited(glsl::cover_vert, edit);
        const std::string prelude = edited(glsl::prelude_glsl, edit);
        const std::string shade = edited(glsl::shade_glsl, edit);
        const std::string cones = edited(glsl::cones_frag, edit);
        const std::string march = edited(glsl::march_frag, edit);
        std::vector<Source> sources;
        for (int f = 0; f < kFormulaCount; ++f) {
            const std::string estimator = edited(estimator_source(static_cast<Formula>(f)), edit);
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
        std::string key = renderer_name + '\n' + gl_text(gl, GL_VERSION) + '\n' + cover;
        for (const Source& source : sources) key += '\n' + source.vertex + '\n' + source.fragment;

        std::vector<GlProgram> programs;
        GLint formats = 0;
        gl.GetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
        if (formats <= 0) cache = nullptr;
        if (cache != nullptr) {
            if (const std::optional<std::string> bytes = cache->load(key)) {
                const auto binaries = unpack_programs(*bytes);
                bool loaded = binaries && binaries->size() == sources.size();
                for (std::size_t i = 0; loaded && i < sources.size(); ++i) {
                    GlProgram program;
                    loaded = GlProgram::from_binary(gl, (*binaries)[i].format, (*binaries)[i].bytes,
                                                    program);
                    programs.push_back(std::move(program));
                }
                if (loaded) {
                    from_cache = true;
                } else {
                    programs.clear();
                    cache_note = "los programas guardados en " + cache->file_for(key).string() +
                                 " ya no cargan; se compilan de nuevo";
                    cache->forget(key);
                }
            }
        }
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
            if (cache != nullptr && binaries.size() == sources.size())
                cache->save(key, pack_programs(binaries));
        }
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

    void draw_cover() const { gl.DrawArrays(GL_TRIANGLES, 0, 3); }

    // The frame's rows from the target, `first` rows down it.
    void read_back(const GlTarget& target, const FrameView& frame, int first) const
    {
        gl.BindFramebuffer(GL_FRAMEBUFFER, target.framebuffer());
        gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
        gl.PixelStorei(GL_PACK_ROW_LENGTH, frame.stride);
        gl.ReadPixels(0, first, frame.width, frame.height, GL_BGRA, GL_UNSIGNED_BYTE, frame.pixels);
        gl.PixelStorei(GL_PACK_ROW_LENGTH, 0);
        check_lost();
    }

    // The frame from `result`, whose rows from `first` are the frame's: the
    // frame itself, or as a sample of a still the average of its samples so
    // far (true then).
    bool finish(GlTarget& result, const FrameView& frame, int first, const void* owner)
    {
        auto found = stills.find(owner);
        if (found != stills.end() && !found->second.takes(frame.sample)) {
            stills.erase(found);
            found = stills.end();
        }
        if (found == stills.end() && frame.sample == 1 && frame.sample_count > 1)
            found = stills.try_emplace(owner, gl, sample_add, sample_average).first;
        if (found == stills.end()) {
            read_back(result, frame, first);
            return false;
        }
        found->second.add(frame.sample, result, first, frame.width, frame.height);
        read_back(result, frame, 0);
        if (frame.sample >= frame.sample_count) stills.erase(found);
        return true;
    }

    void set_frame(const GlProgram& program, const MarchSettings& s, const Look& look, int top,
                   int rows) const
    {
        program.use();
        const Camera& cam = s.camera;
        program.set("u_eye", cam.eye);
        program.set("u_forward", cam.forward);
        program.set("u_right", cam.right);
        program.set("u_down", cam.down);
        program.set("u_center", cam.center_x, cam.center_y);
        program.set("u_pixel_angle", cam.pixel_angle);
        program.set("u_region_top", top);
        program.set("u_region_rows", rows);
        const FormulaParams& f = s.formula;
        program.set("u_iterations", f.iterations);
        program.set("u_scale", f.scale);
        program.set("u_min_radius2", f.min_radius2);
        program.set("u_fixed_radius2", f.fixed_radius2);
        program.set("u_clip_radius", f.clip_radius);
        program.set("u_c", f.c[0], f.c[1], f.c[2], f.c[3]);
        program.set("u_angles", std::cos(f.c[0]), std::sin(f.c[0]), std::cos(f.c[1]),
                    std::sin(f.c[1]));
        program.set("u_bound_center", s.bound_center);
        program.set("u_bound_radius", s.bound_radius);
        program.set("u_has_floor", s.has_floor ? 1 : 0);
        program.set("u_floor_y", s.floor_y);
        program.set("u_floor_extent", s.floor_extent);
        program.set("u_max_steps", s.max_steps);
        program.set("u_step_factor", s.step_factor);
        program.set("u_hit_pixels", s.hit_pixels);
        program.set("u_light_direction", s.light_direction);
        program.set("u_shadow_steps", s.shadow_steps);
        program.set("u_shadow_sharpness", s.shadow_sharpness);
        program.set("u_ao_distance", s.ao_distance);
        program.set("u_near_scale", s.near_scale);
        static constexpr const char* kStops[] = {"u_palette[0]", "u_palette[1]", "u_palette[2]",
                                                 "u_palette[3]"};
        for (std::size_t i = 0; i < 4; ++i) program.set(kStops[i], look.palette.stops[i]);
        program.set("u_trap_scale", look.trap_scale);
        program.set("u_trap_offset", look.trap_offset);
        program.set("u_sky_top", look.sky_top);
        program.set("u_sky_horizon", look.sky_horizon);
        program.set("u_light", look.light);
        program.set("u_fill", look.fill);
        program.set("u_floor_color", look.floor_color);
        program.set("u_fog", look.fog);
        program.set("u_specular", look.specular);
    }
};

GpuRenderer::GpuRenderer(std::unique_ptr<GlContext> context, ShaderEdit edit,
                         const ProgramCache* cache)
    : state_(std::make_unique<State>(std::move(context)))
{
    State& s = *state_;
    if (!s.context) throw GpuFailure("no hay contexto OpenGL");
    s.bind();
    const std::string missing = s.gl.load(*s.context);
    if (!missing.empty()) throw GpuFailure("falta la función OpenGL " + missing);
    GLint major = 0, minor = 0, profile = 0;
    s.gl.GetIntegerv(GL_MAJOR_VERSION, &major);
    s.gl.GetIntegerv(GL_MINOR_VERSION, &minor);
    s.gl.GetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    s.renderer_name = gl_text(s.gl, GL_RENDERER);
    if (major * 10 + minor < 33 || (profile & GL_CONTEXT_CORE_PROFILE_BIT) == 0) {
        throw GpuFailure("no hay contexto OpenGL 3.3 núcleo (hay " + std::to_string(major) + "." +
                         std::to_string(minor) + ", " + gl_text(s.gl, GL_VERSION) + ")");
    }
    s.build_programs(edit, cache);
    s.gl.GenVertexArrays(1, &s.vertex_array);
    s.starts.emplace(s.gl, GL_R32F);
    s.picture.emplace(s.gl, GL_RGBA8);
    s.blur_a.emplace(s.gl, GL_R32F);
    s.blur_b.emplace(s.gl, GL_R32F);
    s.composed.emplace(s.gl, GL_RGBA8);
    s.island_drawing.emplace(s.gl, s.island);
    s.cloud_drawing.emplace(s.gl, s.points, s.cloud);
    s.check_lost();
}

GpuRenderer::~GpuRenderer()
{
    State& s = *state_;
    if (!s.context) return;
    bool bound = true;
    try {
        s.bind();
    } catch (const GpuFailure&) {
        bound = false;  // lost: its objects went with it, and no GL call may be made
    }
    if (!bound) {
        for (auto* target : {&s.starts, &s.picture, &s.blur_a, &s.blur_b, &s.composed})
            if (*target) (*target)->forget();
        for (auto& [owner, sums] : s.stills) sums.forget();
        if (s.island_drawing) s.island_drawing->forget();
        if (s.cloud_drawing) s.cloud_drawing->forget();
        for (FormulaPrograms& programs : s.formulas) {
            programs.cones.forget();
            programs.march.forget();
        }
        for (GlProgram* program :
             {&s.blur, &s.halo, &s.island, &s.points, &s.cloud, &s.sample_add, &s.sample_average})
            program->forget();
        return;
    }
    s.stills.clear();
    s.starts.reset();
    s.picture.reset();
    s.blur_a.reset();
    s.blur_b.reset();
    s.composed.reset();
    s.island_drawing.reset();
    s.cloud_drawing.reset();
    s.formulas.clear();
    s.blur = {};
    s.halo = {};
    s.island = {};
    s.points = {};
    s.cloud = {};
    s.sample_add = {};
    s.sample_average = {};
    if (s.vertex_array != 0) s.gl.DeleteVertexArrays(1, &s.vertex_array);
    s.context->done_current();
}

const std::string& GpuRenderer::renderer_name() const
{
    return state_->renderer_name;
}

bool GpuRenderer::programs_were_cached() const
{
    return state_->from_cache;
}

const std::string& GpuRenderer::cache_note() const
{
    return state_->cache_note;
}

bool GpuRenderer::draws(Scene scene, SceneData data)
{
    switch (renderer_of(scene)) {
    case SceneRenderer::kMarched: return true;
    case SceneRenderer::kLandscape: return data.land != nullptr;
    case SceneRenderer::kPointCloud: return data.cloud != nullptr;
    }
    return false;
}

void GpuRenderer::release_context()
{
    State& s = *state_;
    if (s.bound != std::this_thread::get_id()) return;
    s.gl.Finish();
    s.context->done_current();
    s.bound = {};
}

void GpuRenderer::forget_still(const void* still_owner)
{
    State& s = *state_;
    const auto found = s.stills.find(still_owner);
    if (found == s.stills.end()) return;
    s.bind();
    s.stills.erase(found);
}

bool GpuRenderer::render(Scene scene, double seconds, FrameView frame, const OrbitView* view,
                         SceneData data, const void* still_owner)
{
    if (!draws(scene, data)) throw std::invalid_argument("no data to draw this scene from");
    if (frame.width <= 0 || frame.height <= 0) return false;
    State& s = *state_;
    s.bind();
    if (renderer_of(scene) != SceneRenderer::kMarched) {
        s.gl.BindVertexArray(s.vertex_array);
        if (renderer_of(scene) == SceneRenderer::kLandscape)
            s.island_drawing->draw(*data.land, seconds, frame, view, *s.picture);
        else
            s.cloud_drawing->draw(*data.cloud, seconds, frame, view, *s.picture, s.vertex_array);
        return s.finish(*s.picture, frame, 0, still_owner);
    }
    auto& cached = s.scenes[static_cast<std::size_t>(scene_number(scene))];
    if (!cached) cached = ray_scene(scene);
    const RayScene seen = view != nullptr ? with_view(*cached, *view, seconds) : *cached;
    const int picture_height = frame.full_height();
    MarchSettings settings = settings_at(seen, seconds, frame.width, picture_height);
    settings.camera.center_x -= frame.sample_x;
    settings.camera.center_y -= frame.sample_y;
    const Vec3 glow = seen.look.glow;
    const bool halo = glow.x + glow.y + glow.z > 0.0f;
    // A band marches, beside its own rows, those the halo's blur reaches, as
    // on the CPU; its tiles stay where the whole picture has them.
    const int reach = halo && frame.is_band() ? halo_reach(picture_height) : 0;
    const int top = std::max(0, frame.first_row - reach) / kTileSize * kTileSize;
    const int end = std::min(picture_height, frame.first_row + frame.height + reach);
    const int rows = end - top;
    const int width = frame.width;
    const FormulaPrograms& programs = s.formulas[static_cast<std::size_t>(formula_of(scene))];

    const GlFunctions& gl = s.gl;
    gl.BindVertexArray(s.vertex_array);
    gl.Disable(GL_BLEND);
    gl.Disable(GL_DEPTH_TEST);
    s.starts->draw_into((width + kTileSize - 1) / kTileSize, (rows + kTileSize - 1) / kTileSize);
    s.set_frame(programs.cones, settings, seen.look, top, rows);
    s.draw_cover();

    s.picture->draw_into(width, rows);
    s.set_frame(programs.march, settings, seen.look, top, rows);
    programs.march.set("u_mark_coverage", halo ? 1 : 0);
    programs.march.set("u_starts", 0);
    s.starts->read_from(0);
    s.draw_cover();

    GlTarget* result = &*s.picture;
    if (halo) {
        // Twice along the rows then down the columns, from the coverage in the alpha.
        s.blur.use();
        s.blur.set("u_source", 0);
        s.blur.set("u_radius", halo_radius(picture_height));
        const GlTarget* source = &*s.picture;
        for (int pass = 0; pass < 4; ++pass) {
            GlTarget& into = pass % 2 == 0 ? *s.blur_a : *s.blur_b;
            into.draw_into(width, rows);
            source->read_from(0);
            s.blur.set("u_from_alpha", pass == 0 ? 1 : 0);
            s.blur.set_ints("u_axis", pass % 2 == 0 ? 1 : 0, pass % 2 == 0 ? 0 : 1);
            s.draw_cover();
            source = &into;
        }
        s.composed->draw_into(width, rows);
        s.halo.use();
        s.halo.set("u_picture", 0);
        s.halo.set("u_glow", 1);
        s.halo.set("u_glow_colour", glow);
        s.picture->read_from(0);
        s.blur_b->read_from(1);
        s.draw_cover();
        gl.ActiveTexture(GL_TEXTURE0);
        result = &*s.composed;
    }

    return s.finish(*result, frame, frame.first_row - top, still_owner);
}

}  // namespace fractals
