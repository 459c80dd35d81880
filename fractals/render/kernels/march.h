#pragma once

#include <cstdint>

#include "camera.h"
#include "catalog.h"
#include "vec3.h"

namespace fractals {

// How many more iterations each halving of the distance to a fractal calls
// for (about one over the log2 of its formula's scale factor), and how many
// in all are worth taking before float rounding hides the detail.
struct DetailGrowth {
    float per_halving;
    int most;
};

struct FormulaParams {
    Formula formula = Formula::kBulb;
    int iterations = 8;
    float scale = 2.0f;  // box, inversion: the scale factor; tree: child / parent length
    float min_radius2 = 0.25f;
    float fixed_radius2 = 1.0f;
    float c[4] = {0, 0, 0, 0};  // Julia constant; tree: branch angle, twist, radius, taper
    float clip_radius = 0.0f;   // inversion: the set is cut to a ball of this radius
};

// Everything a tile of rays needs to find the fractal's surface and light it.
struct MarchSettings {
    Camera camera;
    FormulaParams formula;
    Vec3 bound_center;
    float bound_radius = 2.0f;
    bool has_floor = false;
    float floor_y = 0.0f;
    float floor_extent = 0.0f;  // rays beyond this distance see no floor
    int max_steps = 128;
    float step_factor = 1.0f;       // < 1 for estimates that may overshoot
    float hit_pixels = 1.5f;        // a hit is closer than this many pixel footprints
    Vec3 light_direction{0, 1, 0};  // unit, towards the light
    int shadow_steps = 0;           // 0: no cast shadows
    float shadow_sharpness = 8.0f;
    float ao_distance = 0.1f;  // 0: no ambient occlusion
    // Below 1 in a close-up: occlusion and shadow steps shrink with it, so
    // that they look at the detail in view rather than across it.
    float near_scale = 1.0f;
};

// What a ray found; lit and coloured later, one pixel at a time.
struct SurfaceSample {
    enum Kind : std::uint8_t { kSky = 0, kFractal = 1, kFloor = 2 };
    float t = 0;  // distance along the normalised ray
    float nx = 0, ny = 0, nz = 0;
    float occlusion = 1;  // 1 open, 0 fully occluded
    float shadow = 1;     // 1 lit, 0 in shadow
    float trap = 0;       // orbit trap value for colouring
    std::uint8_t kind = kSky;
};

inline constexpr int kTileSize = 8;

// Marches the 8x8 rays of the tile whose top-left pixel is (x0, y0); writes
// kTileSize * kTileSize samples, row by row. Rays past the frame edge are
// marched too and may be ignored by the caller.
using MarchTileFn = void (*)(const MarchSettings& settings, int x0, int y0, SurfaceSample* out);

// The kernel for this CPU when `allow_simd`: AVX-512, else AVX2, whichever
// the processor has; otherwise the portable one.
MarchTileFn march_tile_kernel(bool allow_simd);
bool cpu_has_avx2();
bool cpu_has_avx512();
// "AVX-512", "AVX2" or "portable".
const char* march_kernel_name(MarchTileFn kernel);

// Colours and light of a scene as the shading kernels read them.
struct ShadeLook {
    Vec3 palette[4];  // evenly spaced stops
    float trap_scale = 1.0f, trap_offset = 0.0f;
    Vec3 sky_top, sky_horizon, light, fill, floor_color;
    float fog = 0.0f, specular = 0.0f;
};

// Lights the kTileSize * kTileSize samples of the tile at (x0, y0) into
// opaque pixels 0xAARRGGBB, row by row.
using ShadeTileFn = void (*)(const MarchSettings& settings, const ShadeLook& look, int x0, int y0,
                             const SurfaceSample* samples, std::uint32_t* pixels);

// A kernel's passes over a whole frame: first the cones of many tiles side by
// side in the lanes, which give the distance each tile's rays start at (the
// tiles numbered first_tile onwards, row by row in rows of tiles_x); then
// runs of up to kMaxTileRun tiles side by side from (x0, y0) rightwards, each
// from its start, marched as MarchTileFn marches a tile (count * kTileSize *
// kTileSize samples, tile after tile); then each tile lit.
inline constexpr int kMaxTileRun = 4;
struct MarchPasses {
    void (*cones)(const MarchSettings& settings, int tiles_x, int first_tile, int count,
                  float* starts);
    void (*run)(const MarchSettings& settings, int x0, int y0, int count, const float* starts,
                SurfaceSample* out);
    ShadeTileFn shade;
};

// The passes of the same instruction set as `march`.
const MarchPasses& march_passes(MarchTileFn march);
ShadeTileFn shade_tile_kernel(MarchTileFn march);

// The portable and the vector kernels; the latter are null when not built.
void march_tile_scalar(const MarchSettings& settings, int x0, int y0, SurfaceSample* out);
extern const MarchTileFn march_tile_avx2;
extern const MarchTileFn march_tile_avx512;
extern const MarchPasses march_passes_scalar;
extern const MarchPasses* const march_passes_avx2;
extern const MarchPasses* const march_passes_avx512;

DetailGrowth detail_growth(Formula formula);

// Distance estimate at one point, with the orbit trap, through the portable kernel.
float estimate_distance(const FormulaParams& params, Vec3 point, float* trap = nullptr);
// The same through the AVX2 kernel, eight points at once (only when built and supported).
void estimate_distance_avx2(const FormulaParams& params, const Vec3* points, float* distances);
// The same through the AVX-512 kernel.
void estimate_distance_avx512(const FormulaParams& params, const Vec3* points, float* distances);

}  // namespace fractals
