#!/bin/bash
# Fuzzes the reader of saved views with libFuzzer for a bounded number of
# runs, from real saved pictures and damaged ones. The fuzzer needs clang, so
# it is built in a build of its own beside the one running this; only the
# reader's library goes into it, not the renderer (zlib is the system's, not
# instrumented).
# Usage: fuzz_saved_view.sh BUILD_DIR [RUNS]
# Exits 77 (skipped) when clang or its libFuzzer is not installed.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
dir=$1 runs=${2:-100000}
clang=$(command -v clang++-14 || command -v clang++ || true)
[ -n "$clang" ] || { echo "skipped: clang++ is not installed"; exit 77; }
compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null ||
    { echo "skipped: libFuzzer is not installed (libclang-rt-14-dev)"; exit 77; }
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

log="$dir.log"
if ! { cmake -S "$here/../.." -B "$dir" -DCMAKE_CXX_COMPILER="$clang" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
           -DRIVAROZ_FUZZ=ON -DRIVAROZ_BUILD_BENCH=OFF "${launcher[@]}" \
           -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" &&
       cmake --build "$dir" -j2 --target saved_view_fuzzer; } >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "FAIL: the fuzzer did not build (log: $log)"
    exit 1
fi

# New inputs go to a corpus of this run's own; the seeds stay as they are.
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
"$dir/bin/saved_view_fuzzer" -runs="$runs" -seed=1 -max_len=8192 -print_final_stats=1 \
    -artifact_prefix="$dir/" "$corpus" "$here/saved_view_corpus"
echo "the reader of saved views took $runs fuzzed inputs without a fault"
