#pragma once

// bench_fractals --gpu: per fractal, ms a frame on the GPU path and
// on the CPU at 640x480, 1920x1080 and 3840x2160, the GL renderer, and the
// time to the first GPU picture with a cold and a warm program cache. Needs
// a display (Xvfb will do: llvmpipe). Then, at 1920x1080, ms a sample of a
// still picture with its samples summed on the CPU and on the GPU; only
// that with `stills_only`. Returns the exit status.
int run_gpu_bench(int argc, char** argv, unsigned threads, int frames, bool stills_only = false);
