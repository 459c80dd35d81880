#!/usr/bin/env bash
# Prints the Windows program's start-up time under Wine (from process start
# until the menu strip and the splash are both shown; median of several
# starts after a first, cold one) and the size of RIVAROZ1.exe.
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
{
    cmake -S "$source_dir" -B "$cross" -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64-x86_64.cmake" \
        -DCMAKE_BUILD_TYPE=Release
    cmake --build "$cross" -j "$(nproc)" --target RIVAROZ1 rivaroz_wine_driver
} >"$cross.bench.log" 2>&1 || { tail -n 30 "$cross.bench.log"; exit 1; }

. "$source_dir/tests/windows/wine_env.sh"
work_dir=$(mktemp -d /tmp/rivaroz-wine-bench.XXXXXX)
trap 'wine_stop; rm -rf "$work_dir"' EXIT
wine_start_display
wine_make_prefix "$work_dir/prefix"
mkdir -p "$WINEPREFIX/drive_c/rivaroz"
cp "$cross/bin/RIVAROZ1.exe" "$WINEPREFIX/drive_c/rivaroz/"

driver="$cross/bin/rivaroz_wine_driver.exe"
launcher='C:\rivaroz\RIVAROZ1.exe'
cold=$(wine "$driver" --startup-times 1 "$launcher" | sed -n 's/^startup_median_ms=//p')
warm=$(wine "$driver" --startup-times "${STARTUP_RUNS:-9}" "$launcher" | sed -n 's/^startup_median_ms=//p')

echo "Windows program under Wine (RIVAROZ1.exe, x86_64, fresh prefix):"
echo "  start-up to both windows shown, first start:   ${cold} ms"
echo "  start-up to both windows shown, median of ${STARTUP_RUNS:-9}: ${warm} ms"
echo "  RIVAROZ1.exe size: $(stat -c %s "$cross/bin/RIVAROZ1.exe") bytes"
