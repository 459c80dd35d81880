/*
 * Chooses the tile-marching kernel. The AVX2 one is used when it was built in, the caller allows
 * it, and the processor and system support AVX2 with FMA; otherwise the scalar one runs.
 */
#include "march.h"

#if defined(_MSC_VER)
#include <intrin.h>
#endif

namespace fractals {

bool cpu_has_avx2() {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
#elif defined(_MSC_VER) && (defined(_M_X64) || defined(_M_IX86))
    int regs[4] = {};
    __cpuid(regs, 0);
    if (regs[0] < 7) return false;
    __cpuid(regs, 1);
    const bool fma = (regs[2] & (1 << 12)) != 0;
    // Bit 27 and bits 1 and 2 of XCR0 tell that the system saves the YMM registers; without that,
    // AVX2 code cannot run even on a processor that has it.
    const bool os_saves_ymm = (regs[2] & (1 << 27)) != 0 && (_xgetbv(0) & 6) == 6;
    __cpuidex(regs, 7, 0);
    return fma && os_saves_ymm && (regs[1] & (1 << 5)) != 0;
#else
    return false;
#endif
}

MarchTileFn march_tile_kernel(bool allow_simd) {
    static const bool has_avx2 = cpu_has_avx2();
    if (allow_simd && has_avx2 && march_tile_avx2) return march_tile_avx2;
    return &march_tile_scalar;
}

}  // namespace fractals
