// Eight points at a time; built with -mavx2 -mfma, called only after the
// processor has been asked.
#include <immintrin.h>

#include "point_projection.h"

namespace fractals {

namespace {

// Reads eight signed 16-bit values (16 unaligned bytes) and widens them, sign-extended, to eight
// floats.
__m256 load_fixed(const std::int16_t* v)
{
    return _mm256_cvtepi32_ps(
        _mm256_cvtepi16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(v))));
}

// Gives x*a + y*b + z*c - offset in each lane with fused multiply-adds, the dot-minus-offset the
// scalar version writes out.
__m256 dot_minus(__m256 x, __m256 y, __m256 z, float a, float b, float c, float offset)
{
    return _mm256_fmadd_ps(
        x, _mm256_set1_ps(a),
        _mm256_fmadd_ps(y, _mm256_set1_ps(b),
                        _mm256_fmsub_ps(z, _mm256_set1_ps(c), _mm256_set1_ps(offset))));
}

void project_eight_wide(const Projection& p, const std::int16_t* x, const std::int16_t* y,
                        const std::int16_t* z, const std::uint16_t* hue, int n, std::int32_t* index,
                        float* weight, float* weighted_hue)
{
    int k = 0;
    const __m256 near = _mm256_set1_ps(0.1f), zero = _mm256_setzero_ps();
    const __m256 width = _mm256_set1_ps(static_cast<float>(p.width));
    const __m256 height = _mm256_set1_ps(static_cast<float>(p.height));
    const __m256i row = _mm256_set1_epi32(p.width);
    // Only whole groups of eight go through here; the fewer than eight points left over go to the
    // scalar version at the end.
    for (; k + 8 <= n; k += 8) {
        const __m256 px = load_fixed(x + k), py = load_fixed(y + k), pz = load_fixed(z + k);
        const __m256 depth = dot_minus(px, py, pz, p.fx, p.fy, p.fz, p.f0);
        const __m256 inv = _mm256_div_ps(_mm256_set1_ps(1.0f), _mm256_max_ps(depth, near));
        const __m256 sx = _mm256_fmadd_ps(dot_minus(px, py, pz, p.rx, p.ry, p.rz, p.r0), inv,
                                          _mm256_set1_ps(p.cx));
        const __m256 sy = _mm256_fmadd_ps(dot_minus(px, py, pz, p.dx, p.dy, p.dz, p.d0), inv,
                                          _mm256_set1_ps(p.cy));
        // The comparisons are ordered, so a lane whose depth or coordinates are NaN counts as off
        // screen.
        __m256 visible = _mm256_and_ps(_mm256_cmp_ps(depth, near, _CMP_GT_OQ),
                                       _mm256_cmp_ps(sx, zero, _CMP_GE_OQ));
        visible = _mm256_and_ps(visible, _mm256_cmp_ps(sx, width, _CMP_LT_OQ));
        visible = _mm256_and_ps(visible, _mm256_cmp_ps(sy, zero, _CMP_GE_OQ));
        visible = _mm256_and_ps(visible, _mm256_cmp_ps(sy, height, _CMP_LT_OQ));
        // Truncation toward zero matches the scalar cast; lanes that are off screen get an index
        // that the blend below replaces.
        const __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_cvttps_epi32(sy), row),
                                            _mm256_cvttps_epi32(sx));
        // The blend picks by the top bit of each byte, and a passed comparison sets all 32 bits of
        // its lane, so each lane comes whole from `at` or is -1.
        const __m256i chosen =
            _mm256_blendv_epi8(_mm256_set1_epi32(-1), at, _mm256_castps_si256(visible));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(index + k), chosen);
        // Weight = clamp(2.2 - 0.4 * depth, 0.2, 1.5); fnmadd gives 2.2 - depth * 0.4.
        const __m256 w = _mm256_min_ps(
            _mm256_max_ps(_mm256_fnmadd_ps(depth, _mm256_set1_ps(0.4f), _mm256_set1_ps(2.2f)),
                          _mm256_set1_ps(0.2f)),
            _mm256_set1_ps(1.5f));
        _mm256_storeu_ps(weight + k, w);
        // Hue is unsigned 16-bit, so it is zero-extended, not sign-extended like the coordinates.
        const __m256 h = _mm256_cvtepi32_ps(
            _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(hue + k))));
        _mm256_storeu_ps(weighted_hue + k,
                         _mm256_mul_ps(w, _mm256_mul_ps(h, _mm256_set1_ps(1.0f / 65535.0f))));
    }
    if (k < n)
        project_points_scalar(p, x + k, y + k, z + k, hue + k, n - k, index + k, weight + k,
                              weighted_hue + k);
}

}  // namespace

const ProjectFn project_points_avx2 = &project_eight_wide;

}  // namespace fractals
