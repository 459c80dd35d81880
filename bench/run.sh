#!/usr/bin/env bash
# Builds the benchmarks and prints their figures: the launcher's start-up
# against a minimal Qt 6 program, the cost of one launch, the fractal
# renderers, and the Windows program under Wine where it is built.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install_dependencies.sh test
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench -j"$(nproc)" >/dev/null
bin=build-bench/bin

(
  source tests/e2e/x11_session.sh
  "$bin/bench_startup" "${STARTUP_RUNS:-40}" "$bin/bench_launcher_until_painted" "$bin/bench_minimal_until_painted"
)
echo
[ -x "$bin/bench_launch" ] && "$bin/bench_launch"
echo
bash bench/unknown_options.sh "$bin/rivaroz"
echo
[ -f fractals/bench/run.sh ] && bash fractals/bench/run.sh build-bench
[ -f bench/windows_startup.sh ] && bash bench/windows_startup.sh build-bench
exit 0
