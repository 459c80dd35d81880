// Sixteen-lane AVX2 pack: two independent 8-wide registers per value, so the
// long dependency chains of an escape-time iteration overlap in the pipeline.
// Included by exactly one translation unit, compiled with -mavx2 -mfma,
// inside its own kernel namespace.
#include <immintrin.h>

namespace fractals::FRACTALS_KERNEL_NS {

// Each lane is a float register lane whose bits are all ones or all zeros, as the compares
// produce; lanes 0 to 7 live in a and lanes 8 to 15 in b.
struct Mask {
    __m256 a, b;
};

// Two 8-wide halves, lanes 0 to 7 in a and 8 to 15 in b; load and store are unaligned, so any run
// of sixteen floats works, the half b coming from p + 8.
struct Pack {
    static constexpr int lanes = 16;
    __m256 a, b;
    Pack() = default;
    Pack(float f)
        : a(_mm256_set1_ps(f)), b(a) {}  // NOLINT: broadcasting a constant reads naturally
    Pack(__m256 lo, __m256 hi) : a(lo), b(hi) {}
    static Pack load(const float* p) { return {_mm256_loadu_ps(p), _mm256_loadu_ps(p + 8)}; }
    void store(float* p) const
    {
        _mm256_storeu_ps(p, a);
        _mm256_storeu_ps(p + 8, b);
    }
};

// Builds a Pack or Mask from the two halves' expressions in braces; it is undefined again at the
// end of the file.
#define FRACTALS_BOTH(expr_a, expr_b) \
    return                            \
    {                                 \
        expr_a, expr_b                \
    }

inline Pack operator+(Pack x, Pack y)
{
    FRACTALS_BOTH(_mm256_add_ps(x.a, y.a), _mm256_add_ps(x.b, y.b));
}
inline Pack operator-(Pack x, Pack y)
{
    FRACTALS_BOTH(_mm256_sub_ps(x.a, y.a), _mm256_sub_ps(x.b, y.b));
}
inline Pack operator*(Pack x, Pack y)
{
    FRACTALS_BOTH(_mm256_mul_ps(x.a, y.a), _mm256_mul_ps(x.b, y.b));
}
inline Pack operator/(Pack x, Pack y)
{
    FRACTALS_BOTH(_mm256_div_ps(x.a, y.a), _mm256_div_ps(x.b, y.b));
}
// Flips only the sign bit by xor with -0.0, so 0 becomes -0 and a NaN keeps its payload.
inline Pack operator-(Pack x)
{
    const __m256 sign = _mm256_set1_ps(-0.0f);
    FRACTALS_BOTH(_mm256_xor_ps(x.a, sign), _mm256_xor_ps(x.b, sign));
}
// Ordered compares: a lane holding NaN compares false, so it never counts as below or above
// anything.
inline Mask operator<(Pack x, Pack y)
{
    FRACTALS_BOTH(_mm256_cmp_ps(x.a, y.a, _CMP_LT_OQ), _mm256_cmp_ps(x.b, y.b, _CMP_LT_OQ));
}
inline Mask operator>(Pack x, Pack y)
{
    FRACTALS_BOTH(_mm256_cmp_ps(x.a, y.a, _CMP_GT_OQ), _mm256_cmp_ps(x.b, y.b, _CMP_GT_OQ));
}
inline Mask operator&(Mask x, Mask y)
{
    FRACTALS_BOTH(_mm256_and_ps(x.a, y.a), _mm256_and_ps(x.b, y.b));
}
inline Mask operator|(Mask x, Mask y)
{
    FRACTALS_BOTH(_mm256_or_ps(x.a, y.a), _mm256_or_ps(x.b, y.b));
}
// Lanes set in x but not in y; the intrinsic complements its first operand, hence y comes first.
inline Mask and_not(Mask x, Mask y)
{
    FRACTALS_BOTH(_mm256_andnot_ps(y.a, x.a), _mm256_andnot_ps(y.b, x.b));
}
// The two halves are merged first so that one movemask of the sign bits answers for all sixteen
// lanes.
inline bool any(Mask m)
{
    return _mm256_movemask_ps(_mm256_or_ps(m.a, m.b)) != 0;
}
inline Mask no_lanes()
{
    return {_mm256_setzero_ps(), _mm256_setzero_ps()};
}
inline Mask all_lanes()
{
    const __m256 ones = _mm256_castsi256_ps(_mm256_set1_epi32(-1));
    return {ones, ones};
}
// Bit i stands for lane i, with b's eight bits shifted above a's, so the result fits in sixteen
// bits.
inline int lane_bits(Mask m)
{
    return _mm256_movemask_ps(m.a) | (_mm256_movemask_ps(m.b) << 8);
}

// Blendv looks only at each mask lane's sign bit and takes x where it is set, y elsewhere.
inline Pack select(Mask m, Pack x, Pack y)
{
    FRACTALS_BOTH(_mm256_blendv_ps(y.a, x.a, m.a), _mm256_blendv_ps(y.b, x.b, m.b));
}
inline Pack fmadd(Pack x, Pack y, Pack z)
{
    FRACTALS_BOTH(_mm256_fmadd_ps(x.a, y.a, z.a), _mm256_fmadd_ps(x.b, y.b, z.b));
}
inline Pack min(Pack x, Pack y)
{
    FRACTALS_BOTH(_mm256_min_ps(x.a, y.a), _mm256_min_ps(x.b, y.b));
}
inline Pack max(Pack x, Pack y)
{
    FRACTALS_BOTH(_mm256_max_ps(x.a, y.a), _mm256_max_ps(x.b, y.b));
}
// Clears the sign bit, so -0 becomes 0 and NaNs stay NaN.
inline Pack abs(Pack x)
{
    const __m256 sign = _mm256_set1_ps(-0.0f);
    FRACTALS_BOTH(_mm256_andnot_ps(sign, x.a), _mm256_andnot_ps(sign, x.b));
}
inline Pack sqrt(Pack x)
{
    FRACTALS_BOTH(_mm256_sqrt_ps(x.a), _mm256_sqrt_ps(x.b));
}
inline Pack floor(Pack x)
{
    FRACTALS_BOTH(_mm256_floor_ps(x.a), _mm256_floor_ps(x.b));
}

namespace avx2_detail {
// Hardware estimate of 1 / v refined by one Newton step, about 23 bits.
inline __m256 reciprocal(__m256 v)
{
    const __m256 y = _mm256_rcp_ps(v);
    // One Newton step, y * (2 - v * y), with fnmadd forming 2 - v * y in one rounding.
    return _mm256_mul_ps(y, _mm256_fnmadd_ps(v, y, _mm256_set1_ps(2.0f)));
}
// Hardware estimate refined by one Newton step: close to 1 / sqrt(v) to
// about 23 bits, at a fraction of the latency of sqrt and divide.
inline __m256 reciprocal_sqrt(__m256 v)
{
    const __m256 y = _mm256_rsqrt_ps(v);
    const __m256 half_v_y2 =
        _mm256_mul_ps(_mm256_mul_ps(_mm256_set1_ps(0.5f), v), _mm256_mul_ps(y, y));
    // One Newton step, y * (1.5 - 0.5 * v * y * y).
    return _mm256_mul_ps(y, _mm256_sub_ps(_mm256_set1_ps(1.5f), half_v_y2));
}
// The unbiased exponent as a float: 8.0f has biased exponent 130, so 3; zero and denormals give
// -127, infinity and NaN 128. The mask after the shift drops the sign bit.
inline __m256 exponent_of(__m256 v)
{
    const __m256i bits = _mm256_castps_si256(v);
    const __m256i biased = _mm256_and_si256(_mm256_srli_epi32(bits, 23), _mm256_set1_epi32(0xff));
    return _mm256_cvtepi32_ps(_mm256_sub_epi32(biased, _mm256_set1_epi32(127)));
}
// Keeps the 23 fraction bits and puts in the exponent of 1.0, giving a value in [1, 2) with the
// sign dropped: 12.0 = 1.5 * 2^3 gives 1.5, so for a positive normal x, x = mantissa_of(x) *
// 2^exponent_of(x).
inline __m256 mantissa_of(__m256 v)
{
    const __m256i bits = _mm256_castps_si256(v);
    const __m256i m = _mm256_or_si256(_mm256_and_si256(bits, _mm256_set1_epi32(0x7fffff)),
                                      _mm256_set1_epi32(0x3f800000));
    return _mm256_castsi256_ps(m);
}
}  // namespace avx2_detail

inline Pack exponent_of(Pack x)
{
    FRACTALS_BOTH(avx2_detail::exponent_of(x.a), avx2_detail::exponent_of(x.b));
}
inline Pack mantissa_of(Pack x)
{
    FRACTALS_BOTH(avx2_detail::mantissa_of(x.a), avx2_detail::mantissa_of(x.b));
}

inline Pack reciprocal(Pack x)
{
    FRACTALS_BOTH(avx2_detail::reciprocal(x.a), avx2_detail::reciprocal(x.b));
}
inline Pack reciprocal_sqrt(Pack x)
{
    FRACTALS_BOTH(avx2_detail::reciprocal_sqrt(x.a), avx2_detail::reciprocal_sqrt(x.b));
}

#undef FRACTALS_BOTH

}  // namespace fractals::FRACTALS_KERNEL_NS
