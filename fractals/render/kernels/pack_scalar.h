// One-lane pack: the portable path of the ray marcher. Same interface as the
// AVX2 pack so the kernels compile unchanged for either. Included by exactly
// one translation unit, inside its own kernel namespace.
#include <bit>
#include <cmath>
#include <cstdint>

namespace fractals::FRACTALS_KERNEL_NS {

struct Mask {
    bool v;
};

struct Pack {
    static constexpr int lanes = 1;
    float v;
    Pack() = default;
    Pack(float f) : v(f) {}  // NOLINT: broadcasting a constant reads naturally in formulas
    static Pack load(const float* p) { return Pack(*p); }
    void store(float* p) const { *p = v; }
};

inline Pack operator+(Pack a, Pack b)
{
    return a.v + b.v;
}
inline Pack operator-(Pack a, Pack b)
{
    return a.v - b.v;
}
inline Pack operator*(Pack a, Pack b)
{
    return a.v * b.v;
}
inline Pack operator/(Pack a, Pack b)
{
    return a.v / b.v;
}
inline Pack operator-(Pack a)
{
    return -a.v;
}
inline Mask operator<(Pack a, Pack b)
{
    return {a.v < b.v};
}
inline Mask operator>(Pack a, Pack b)
{
    return {a.v > b.v};
}
inline Mask operator&(Mask a, Mask b)
{
    return {a.v && b.v};
}
inline Mask operator|(Mask a, Mask b)
{
    return {a.v || b.v};
}
inline Mask and_not(Mask a, Mask b)
{
    return {a.v && !b.v};
}
inline bool any(Mask m)
{
    return m.v;
}
inline Mask no_lanes()
{
    return {false};
}
inline Mask all_lanes()
{
    return {true};
}
inline int lane_bits(Mask m)
{
    return m.v ? 1 : 0;
}

inline Pack select(Mask m, Pack a, Pack b)
{
    return m.v ? a : b;
}
inline Pack fmadd(Pack a, Pack b, Pack c)
{
    return a.v * b.v + c.v;
}
inline Pack min(Pack a, Pack b)
{
    return a.v < b.v ? a : b;
}
inline Pack max(Pack a, Pack b)
{
    return a.v > b.v ? a : b;
}
inline Pack abs(Pack a)
{
    return std::fabs(a.v);
}
inline Pack sqrt(Pack a)
{
    return std::sqrt(a.v);
}
inline Pack floor(Pack a)
{
    return std::floor(a.v);
}
inline Pack reciprocal_sqrt(Pack a)
{
    return 1.0f / std::sqrt(a.v);
}
inline Pack reciprocal(Pack a)
{
    return 1.0f / a.v;
}

// Exponent and mantissa in [1, 2), as the AVX2 pack splits them.
inline Pack exponent_of(Pack a)
{
    const auto bits = std::bit_cast<std::uint32_t>(a.v);
    return static_cast<float>(static_cast<int>((bits >> 23) & 0xffu) - 127);
}
inline Pack mantissa_of(Pack a)
{
    const auto bits = std::bit_cast<std::uint32_t>(a.v);
    return std::bit_cast<float>((bits & 0x7fffffu) | 0x3f800000u);
}

}  // namespace fractals::FRACTALS_KERNEL_NS
