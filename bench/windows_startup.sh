#!/usr/bin/env bash
# Prints the Windows program's start-up time under Wine (from process start
# until the menu strip and the splash are both shown; median of several
# starts after a first, cold one) beside that of the least Win32 program that
# shows the same two windows, and the size of RIVAROZ1.exe.
#
#   bench/windows_startup.sh <linux build dir>
# cross-builds into <linux build dir>/windows/win64 (as the tests do) and
# measures there, in a fresh Wine prefix on a virtual display of its own
# unless DISPLAY is set. STARTUP_RUNS sets the number of measured starts.
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -ne 1 ]; then
    sed -n '2,9p' "$0" >&2
    exit 2
fi
if ! command -v x86_64-w64-mingw32-g++ >/dev/null || ! command -v wine >/dev/null; then
    echo "Windows program under Wine: skipped (mingw-w64 or wine not installed)"
    exit 0
fi

cross=$(mkdir -p "$1/windows/win64" && cd "$1/windows/win64" && pwd)
"$source_dir/tests/windows/cross_build.sh" x86_64 "$cross" -- RIVAROZ1 rivaroz_wine_driver startup_baseline >&2 ||
    exit 1

. "$source_dir/tests/windows/wine_env.sh"
work_dir=$(mktemp -d /tmp/rivaroz-wine-bench.XXXXXX)
trap 'wine_stop; rm -rf "$work_dir"' EXIT
wine_start_display
wine_make_prefix "$work_dir/prefix"
mkdir -p "$WINEPREFIX/drive_c/rivaroz"
cp "$cross/bin/RIVAROZ1.exe" "$cross/bin/startup_baseline.exe" "$WINEPREFIX/drive_c/rivaroz/"

start_ms() {  # <program>: one start, in milliseconds
    wine "$cross/bin/rivaroz_wine_driver.exe" --startup-times 1 "$1" | sed -n 's/^startup_median_ms=//p'
}
median() {
    printf '%s\n' "$@" | sort -n | awk '{ value[NR] = $1 } END { print value[int((NR + 1) / 2)] }'
}

runs=${STARTUP_RUNS:-9}
cold=$(start_ms 'C:\rivaroz\RIVAROZ1.exe')
# Interleaved, so that a change in the machine's load hits both alike.
launcher_times=()
baseline_times=()
for ((run = 0; run < runs; run++)); do
    launcher_times+=("$(start_ms 'C:\rivaroz\RIVAROZ1.exe')")
    baseline_times+=("$(start_ms 'C:\rivaroz\startup_baseline.exe')")
done
launcher=$(median "${launcher_times[@]}")
baseline=$(median "${baseline_times[@]}")

echo "Windows program under Wine (x86_64, fresh prefix), start-up to both windows shown:"
echo "  RIVAROZ1.exe, first start:           ${cold} ms"
echo "  RIVAROZ1.exe, median of ${runs}:          ${launcher} ms"
echo "  least Win32 program showing the same two windows, median of ${runs}: ${baseline} ms"
echo "  ratio: $(awk -v a="$launcher" -v b="$baseline" 'BEGIN { printf "%.2f", a / b }')"
echo "  RIVAROZ1.exe size: $(stat -c %s "$cross/bin/RIVAROZ1.exe") bytes"
