// Vector and elementary functions over the kernel's Pack type, shared by both
// kernel translation units (each includes it inside its own namespace).

namespace fractals::FRACTALS_KERNEL_NS {

struct V3 {
    Pack x, y, z;
};

inline V3 operator+(V3 a, V3 b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline V3 operator-(V3 a, V3 b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline V3 operator*(V3 a, Pack s)
{
    return {a.x * s, a.y * s, a.z * s};
}
inline Pack dot(V3 a, V3 b)
{
    return fmadd(a.x, b.x, fmadd(a.y, b.y, a.z * b.z));
}
inline Pack length(V3 a)
{
    return sqrt(dot(a, a));
}
inline V3 abs(V3 a)
{
    return {abs(a.x), abs(a.y), abs(a.z)};
}
inline V3 select(Mask m, V3 a, V3 b)
{
    return {select(m, a.x, b.x), select(m, a.y, b.y), select(m, a.z, b.z)};
}
inline V3 normalize(V3 a)
{
    return a * (Pack(1.0f) / length(a));
}
inline V3 splat(float x, float y, float z)
{
    return {Pack(x), Pack(y), Pack(z)};
}
inline Pack clamp(Pack v, Pack lo, Pack hi)
{
    return min(max(v, lo), hi);
}

// Natural logarithm for positive finite input, about 1e-6 relative error:
// split off the exponent, then the atanh series on the mantissa.
inline Pack log(Pack a)
{
    const Pack e = exponent_of(a);
    const Pack m = mantissa_of(a);
    const Pack s = (m - 1.0f) / (m + 1.0f);
    const Pack s2 = s * s;
    const Pack series =
        fmadd(fmadd(fmadd(s2, 1.0f / 7.0f, 1.0f / 5.0f), s2, 1.0f / 3.0f), s2, 1.0f);
    return fmadd(e, 0.69314718f, 2.0f * s * series);
}

}  // namespace fractals::FRACTALS_KERNEL_NS
