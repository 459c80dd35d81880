// Eight-lane AVX2 pack. Included by exactly one translation unit, compiled
// with -mavx2 -mfma, inside its own kernel namespace.
#include <immintrin.h>

namespace fractals::FRACTALS_KERNEL_NS {

// A lane mask: each lane is all ones or all zeros, as the comparisons leave it.
struct Mask {
    __m256 v;
};

struct Pack {
    static constexpr int lanes = 8;
    __m256 v;
    Pack() = default;
    Pack(float f) : v(_mm256_set1_ps(f)) {}  // NOLINT: broadcasting a constant reads naturally
    Pack(__m256 m) : v(m) {}                 // NOLINT
    static Pack load(const float* p) { return _mm256_loadu_ps(p); }
    void store(float* p) const { _mm256_storeu_ps(p, v); }
};

inline Pack operator+(Pack a, Pack b) { return _mm256_add_ps(a.v, b.v); }
inline Pack operator-(Pack a, Pack b) { return _mm256_sub_ps(a.v, b.v); }
inline Pack operator*(Pack a, Pack b) { return _mm256_mul_ps(a.v, b.v); }
inline Pack operator/(Pack a, Pack b) { return _mm256_div_ps(a.v, b.v); }
// Flips only the sign bit, so zero becomes -0 and NaN keeps its payload.
inline Pack operator-(Pack a) { return _mm256_xor_ps(a.v, _mm256_set1_ps(-0.0f)); }
// Ordered comparisons: a lane holding NaN compares false.
inline Mask operator<(Pack a, Pack b) { return {_mm256_cmp_ps(a.v, b.v, _CMP_LT_OQ)}; }
inline Mask operator>(Pack a, Pack b) { return {_mm256_cmp_ps(a.v, b.v, _CMP_GT_OQ)}; }
inline Mask operator&(Mask a, Mask b) { return {_mm256_and_ps(a.v, b.v)}; }
inline Mask operator|(Mask a, Mask b) { return {_mm256_or_ps(a.v, b.v)}; }
// Lanes set in `a` but not in `b`; the intrinsic complements its first operand, hence the swapped
// order.
inline Mask and_not(Mask a, Mask b) { return {_mm256_andnot_ps(b.v, a.v)}; }
inline bool any(Mask m) { return _mm256_movemask_ps(m.v) != 0; }
inline Mask no_lanes() { return {_mm256_setzero_ps()}; }
inline Mask all_lanes() { return {_mm256_castsi256_ps(_mm256_set1_epi32(-1))}; }
inline int lane_bits(Mask m) { return _mm256_movemask_ps(m.v); }

// Takes `a` where the mask is set and `b` elsewhere; blendv reads only each lane's sign bit.
inline Pack select(Mask m, Pack a, Pack b) { return _mm256_blendv_ps(b.v, a.v, m.v); }
// a * b + c rounded once, which needs FMA besides AVX2.
inline Pack fmadd(Pack a, Pack b, Pack c) { return _mm256_fmadd_ps(a.v, b.v, c.v); }
inline Pack min(Pack a, Pack b) { return _mm256_min_ps(a.v, b.v); }
inline Pack max(Pack a, Pack b) { return _mm256_max_ps(a.v, b.v); }
inline Pack abs(Pack a) { return _mm256_andnot_ps(_mm256_set1_ps(-0.0f), a.v); }
inline Pack sqrt(Pack a) { return _mm256_sqrt_ps(a.v); }
inline Pack floor(Pack a) { return _mm256_floor_ps(a.v); }

// The unbiased binary exponent as a float: 8.0 gives 3.0. Zero and subnormals give -127, and
// infinities and NaN give 128.
inline Pack exponent_of(Pack a) {
    const __m256i bits = _mm256_castps_si256(a.v);
    const __m256i biased = _mm256_and_si256(_mm256_srli_epi32(bits, 23), _mm256_set1_epi32(0xff));
    return _mm256_cvtepi32_ps(_mm256_sub_epi32(biased, _mm256_set1_epi32(127)));
}
// The significand in [1, 2) with the sign dropped: 12.0 gives 1.5, so for normal numbers a =
// ±mantissa × 2^exponent.
inline Pack mantissa_of(Pack a) {
    const __m256i bits = _mm256_castps_si256(a.v);
    const __m256i m = _mm256_or_si256(_mm256_and_si256(bits, _mm256_set1_epi32(0x7fffff)),
                                      _mm256_set1_epi32(0x3f800000));
    return _mm256_castsi256_ps(m);
}

}  // namespace fractals::FRACTALS_KERNEL_NS
