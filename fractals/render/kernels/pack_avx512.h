// Thirty-two-lane AVX-512 pack: two independent 16-wide registers per value,
// for the same reason as the AVX2 pack's two halves. Masks are the processor's
// own mask registers. Included by exactly one translation unit, compiled for
// AVX-512 F/DQ/BW/VL, inside its own kernel namespace.
#include <cstdint>
#include <immintrin.h>

namespace fractals::FRACTALS_KERNEL_NS {

// One bit per lane in the processor's mask registers, a for lanes 0 to 15 and b for lanes 16 to
// 31.
struct Mask {
    __mmask16 a, b;
};

// Two 16-wide halves, lanes 0 to 15 in a and 16 to 31 in b; unaligned load and store, the half b
// coming from p + 16.
struct Pack {
    static constexpr int lanes = 32;
    __m512 a, b;
    Pack() = default;
    Pack(float f)
        : a(_mm512_set1_ps(f)), b(a) {}  // NOLINT: broadcasting a constant reads naturally
    Pack(__m512 lo, __m512 hi) : a(lo), b(hi) {}
    static Pack load(const float* p) { return {_mm512_loadu_ps(p), _mm512_loadu_ps(p + 16)}; }
    void store(float* p) const
    {
        _mm512_storeu_ps(p, a);
        _mm512_storeu_ps(p + 16, b);
    }
};

#define FRACTALS_BOTH(expr_a, expr_b) \
    return                            \
    {                                 \
        expr_a, expr_b                \
    }

inline Pack operator+(Pack x, Pack y)
{
    FRACTALS_BOTH(_mm512_add_ps(x.a, y.a), _mm512_add_ps(x.b, y.b));
}
inline Pack operator-(Pack x, Pack y)
{
    FRACTALS_BOTH(_mm512_sub_ps(x.a, y.a), _mm512_sub_ps(x.b, y.b));
}
inline Pack operator*(Pack x, Pack y)
{
    FRACTALS_BOTH(_mm512_mul_ps(x.a, y.a), _mm512_mul_ps(x.b, y.b));
}
inline Pack operator/(Pack x, Pack y)
{
    FRACTALS_BOTH(_mm512_div_ps(x.a, y.a), _mm512_div_ps(x.b, y.b));
}
// The sign bit is flipped by an integer xor on the float's bits, so 0 becomes -0 and NaN payloads
// are kept.
inline Pack operator-(Pack x)
{
    const __m512i sign = _mm512_set1_epi32(static_cast<int>(0x80000000u));
    FRACTALS_BOTH(_mm512_castsi512_ps(_mm512_xor_si512(_mm512_castps_si512(x.a), sign)),
                  _mm512_castsi512_ps(_mm512_xor_si512(_mm512_castps_si512(x.b), sign)));
}
// Compares write mask bits directly; ordered, so a NaN lane gives a clear bit.
inline Mask operator<(Pack x, Pack y)
{
    FRACTALS_BOTH(_mm512_cmp_ps_mask(x.a, y.a, _CMP_LT_OQ),
                  _mm512_cmp_ps_mask(x.b, y.b, _CMP_LT_OQ));
}
inline Mask operator>(Pack x, Pack y)
{
    FRACTALS_BOTH(_mm512_cmp_ps_mask(x.a, y.a, _CMP_GT_OQ),
                  _mm512_cmp_ps_mask(x.b, y.b, _CMP_GT_OQ));
}
inline Mask operator&(Mask x, Mask y)
{
    FRACTALS_BOTH(_kand_mask16(x.a, y.a), _kand_mask16(x.b, y.b));
}
inline Mask operator|(Mask x, Mask y)
{
    FRACTALS_BOTH(_kor_mask16(x.a, y.a), _kor_mask16(x.b, y.b));
}
// The mask-register andn complements its first operand, so y goes first to give x without y.
inline Mask and_not(Mask x, Mask y)
{
    FRACTALS_BOTH(_kandn_mask16(y.a, x.a), _kandn_mask16(y.b, x.b));
}
// Sixteen-bit masks, so a plain integer or of the halves tests all thirty-two lanes.
inline bool any(Mask m)
{
    return (m.a | m.b) != 0;
}
inline Mask no_lanes()
{
    return {0, 0};
}
inline Mask all_lanes()
{
    return {0xffff, 0xffff};
}
// Thirty-two lanes need all 32 bits, so the result is unsigned; b's bits go above a's, bit i
// standing for lane i.
inline std::uint32_t lane_bits(Mask m)
{
    return m.a | (static_cast<std::uint32_t>(m.b) << 16);
}

inline Pack select(Mask m, Pack x, Pack y)
{
    // The blend takes its second source where the mask bit is set, so x lands in set lanes and y
    // in the rest.
    FRACTALS_BOTH(_mm512_mask_blend_ps(m.a, y.a, x.a), _mm512_mask_blend_ps(m.b, y.b, x.b));
}
inline Pack fmadd(Pack x, Pack y, Pack z)
{
    FRACTALS_BOTH(_mm512_fmadd_ps(x.a, y.a, z.a), _mm512_fmadd_ps(x.b, y.b, z.b));
}
inline Pack min(Pack x, Pack y)
{
    FRACTALS_BOTH(_mm512_min_ps(x.a, y.a), _mm512_min_ps(x.b, y.b));
}
inline Pack max(Pack x, Pack y)
{
    FRACTALS_BOTH(_mm512_max_ps(x.a, y.a), _mm512_max_ps(x.b, y.b));
}
inline Pack abs(Pack x)
{
    // Clears the sign bit of each lane.
    FRACTALS_BOTH(_mm512_abs_ps(x.a), _mm512_abs_ps(x.b));
}
inline Pack sqrt(Pack x)
{
    FRACTALS_BOTH(_mm512_sqrt_ps(x.a), _mm512_sqrt_ps(x.b));
}
inline Pack floor(Pack x)
{
    // Round toward minus infinity with no fraction bits kept and exceptions suppressed: -1.5 gives
    // -2, 1.5 gives 1.
    constexpr int kDown = _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC;
    FRACTALS_BOTH(_mm512_roundscale_ps(x.a, kDown), _mm512_roundscale_ps(x.b, kDown));
}

namespace avx512_detail {
// The 14-bit hardware estimates refined by one Newton step each.
inline __m512 reciprocal(__m512 v)
{
    const __m512 y = _mm512_rcp14_ps(v);
    // The 14-bit estimate y is refined by y * (2 - v * y), roughly doubling its correct bits.
    return _mm512_mul_ps(y, _mm512_fnmadd_ps(v, y, _mm512_set1_ps(2.0f)));
}
inline __m512 reciprocal_sqrt(__m512 v)
{
    const __m512 y = _mm512_rsqrt14_ps(v);
    const __m512 half_v_y2 =
        _mm512_mul_ps(_mm512_mul_ps(_mm512_set1_ps(0.5f), v), _mm512_mul_ps(y, y));
    // Newton step y * (1.5 - 0.5 * v * y * y) on the 14-bit reciprocal square root estimate.
    return _mm512_mul_ps(y, _mm512_sub_ps(_mm512_set1_ps(1.5f), half_v_y2));
}
// Bit for bit as the portable pack splits a float, denormals included.
inline __m512 exponent_of(__m512 v)
{
    // 0.75 has biased exponent 126, so -1; the shift and the 0xff mask drop fraction and sign, and
    // zero gives -127.
    const __m512i bits = _mm512_castps_si512(v);
    const __m512i biased = _mm512_and_si512(_mm512_srli_epi32(bits, 23), _mm512_set1_epi32(0xff));
    return _mm512_cvtepi32_ps(_mm512_sub_epi32(biased, _mm512_set1_epi32(127)));
}
inline __m512 mantissa_of(__m512 v)
{
    const __m512i bits = _mm512_castps_si512(v);
    // Fraction bits kept under the exponent of 1.0: 0.75 = 1.5 * 2^-1 gives 1.5, always in [1, 2).
    const __m512i m = _mm512_or_si512(_mm512_and_si512(bits, _mm512_set1_epi32(0x7fffff)),
                                      _mm512_set1_epi32(0x3f800000));
    return _mm512_castsi512_ps(m);
}
}  // namespace avx512_detail

inline Pack exponent_of(Pack x)
{
    FRACTALS_BOTH(avx512_detail::exponent_of(x.a), avx512_detail::exponent_of(x.b));
}
inline Pack mantissa_of(Pack x)
{
    FRACTALS_BOTH(avx512_detail::mantissa_of(x.a), avx512_detail::mantissa_of(x.b));
}
inline Pack reciprocal(Pack x)
{
    FRACTALS_BOTH(avx512_detail::reciprocal(x.a), avx512_detail::reciprocal(x.b));
}
inline Pack reciprocal_sqrt(Pack x)
{
    FRACTALS_BOTH(avx512_detail::reciprocal_sqrt(x.a), avx512_detail::reciprocal_sqrt(x.b));
}

#undef FRACTALS_BOTH

}  // namespace fractals::FRACTALS_KERNEL_NS
