/*
 * Picks the marching kernel for this processor and maps a chosen kernel back to its passes and its
 * name. CPU features are asked through the GCC builtins, or through cpuid and xgetbv under MSVC;
 * any other compiler or processor answers false, which leaves the portable kernel. Kernels are
 * told apart by comparing pointers with march_tile_avx2 and march_tile_avx512, which are null
 * where they were not built, so null and the scalar pointer both end up portable.
 */
#include "march.h"

#if defined(_MSC_VER)
#include <intrin.h>
#endif

namespace fractals {

bool cpu_has_avx2()
{
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
#elif defined(_MSC_VER) && (defined(_M_X64) || defined(_M_IX86))
    int regs[4] = {};
    __cpuid(regs, 0);
    // Leaf 7, which holds the AVX2 bit, must exist before it is asked.
    if (regs[0] < 7) return false;
    __cpuid(regs, 1);
    const bool fma = (regs[2] & (1 << 12)) != 0;
    // ECX bit 12 is FMA and bit 27 is OSXSAVE; xgetbv bits 1 and 2 say that the operating system
    // saves the XMM and YMM state.
    const bool os_saves_ymm = (regs[2] & (1 << 27)) != 0 && (_xgetbv(0) & 6) == 6;
    __cpuidex(regs, 7, 0);
    // EBX bit 5 of leaf 7 is AVX2.
    return fma && os_saves_ymm && (regs[1] & (1 << 5)) != 0;
#else
    return false;
#endif
}

// F for the arithmetic, DQ/BW/VL for the mask and integer forms the compiler
// may pick; the operating system must save the mask and upper registers.
bool cpu_has_avx512()
{
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    __builtin_cpu_init();
    return cpu_has_avx2() && __builtin_cpu_supports("avx512f") &&
           __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vl");
#elif defined(_MSC_VER) && (defined(_M_X64) || defined(_M_IX86))
    if (!cpu_has_avx2()) return false;
    int regs[4] = {};
    __cpuidex(regs, 7, 0);
    const unsigned ebx = static_cast<unsigned>(regs[1]);
    const unsigned wanted = (1u << 16) | (1u << 17) | (1u << 30) | (1u << 31);
    // Bits 16, 17, 30 and 31 are F, DQ, BW and VL; mask 0xe6 adds the opmask and upper ZMM state
    // to XMM and YMM.
    return (ebx & wanted) == wanted && (_xgetbv(0) & 0xe6) == 0xe6;
#else
    return false;
#endif
}

MarchTileFn march_tile_kernel(bool allow_simd)
{
    // Function statics, so the processor is asked only once, on the first call.
    static const bool has_avx512 = cpu_has_avx512();
    static const bool has_avx2 = cpu_has_avx2();
    // The pointer is tested too, because a build without the kernel leaves it null even on a
    // processor that has the instructions.
    if (allow_simd && has_avx512 && march_tile_avx512) return march_tile_avx512;
    if (allow_simd && has_avx2 && march_tile_avx2) return march_tile_avx2;
    return &march_tile_scalar;
}

const MarchPasses& march_passes(MarchTileFn march)
{
    // `march &&` matters: without it a null march would equal an unbuilt null kernel and
    // dereference a null passes table.
    if (march && march == march_tile_avx512) return *march_passes_avx512;
    if (march && march == march_tile_avx2) return *march_passes_avx2;
    return march_passes_scalar;
}

ShadeTileFn shade_tile_kernel(MarchTileFn march)
{
    return march_passes(march).shade;
}

const char* march_kernel_name(MarchTileFn kernel)
{
    // The same null guard, so a null kernel reads as "portable".
    if (kernel && kernel == march_tile_avx512) return "AVX-512";
    if (kernel && kernel == march_tile_avx2) return "AVX2";
    return "portable";
}

}  // namespace fractals
