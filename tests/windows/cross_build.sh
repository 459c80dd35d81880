#!/bin/bash
# Cross-builds the Windows program with mingw-w64: the one build that the
# tests under Wine, the installer test and the start-up benchmark share.
#
#   cross_build.sh <x86_64|i686> <build dir> [cmake option...] [-- <target>...]
#
# Compiler warnings are errors (CMAKE_COMPILE_WARNING_AS_ERROR), so a warning
# fails the build whether or not the file was compiled in this run; ccache
# keeps a rebuild from scratch short. Exits non-zero when the build fails.
set -euo pipefail

if [ $# -lt 2 ]; then
    sed -n '2,9p' "$0" >&2
    exit 2
fi
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
arch=$1 dir=$2
shift 2
options=() targets=()
while [ $# -gt 0 ]; do
    if [ "$1" = "--" ]; then shift; targets=("$@"); break; fi
    options+=("$1")
    shift
done
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
target_option=()
[ ${#targets[@]} -eq 0 ] || target_option=(--target "${targets[@]}")

mkdir -p "$dir"
log="$dir.log"
# One build at a time in a folder: the test command starts this build early,
# in the background, and ctest's windows_cross_build then waits for it here
# and finds it done.
exec 9>"$dir.lock"
flock 9
echo "building $arch into $dir (log: $log)"
if ! { cmake -S "$source_dir" -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64-$arch.cmake" \
           -DCMAKE_BUILD_TYPE=Release -DCMAKE_COMPILE_WARNING_AS_ERROR=ON "${launcher[@]}" "${options[@]}" &&
       cmake --build "$dir" -j "$(nproc)" "${target_option[@]}"; } >"$log" 2>&1; then
    grep -E -m 20 'error:|Error ' "$log" || true
    tail -n 40 "$log"
    echo "FAIL the $arch build (log: $log)"
    exit 1
fi
echo "ok   the $arch build"
