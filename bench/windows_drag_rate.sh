#!/usr/bin/env bash
# Drags on every Windows fractal program under Wine at set rates of mouse
# events (through SendInput, by drag_rate_wine.exe) and prints how many new
# pictures a second the window showed during each drag and the longest time
# without one (from RIVAROZ_FRAME_LOG), for one build or two side by side, in
# the table fractals/bench/drag_rate.sh prints for Linux. Each drag is 300 px
# over 2 s, the picture animating or paused, in a window of 640x480 and of
# 1920x1080. Goal: at least 20 pictures a second, no gap over 100 ms.
#
#   bench/windows_drag_rate.sh <linux build dir> [base cross build dir]
# cross-builds into <linux build dir>/windows/win64 (as the tests do); the
# base is a cross build of other sources with the eleven doda*.exe in bin/.
#   environment: PROGRAMS="doda6 doda61" SIZES="640x480" MODES="paused"
#   RATES="60 125 500 1000" narrow it down.
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    sed -n '2,15p' "$0" >&2
    exit 2
fi
if ! command -v x86_64-w64-mingw32-g++ >/dev/null || ! command -v wine >/dev/null; then
    echo "Windows drags under Wine: skipped (mingw-w64 or wine not installed)"
    exit 0
fi
programs=${PROGRAMS:-doda0 doda2 doda3 doda4 doda51 doda6 doda61 doda63 doda62 doda64 doda65}
sizes=${SIZES:-640x480 1920x1080}
modes=${MODES:-animating paused}
rates=${RATES:-60 125 500 1000}

cross=$(mkdir -p "$1/windows/win64" && cd "$1/windows/win64" && pwd)
base=""
[ $# -eq 2 ] && base=$(cd "$2" && pwd)
targets=(drag_rate_wine)
for program in $programs; do targets+=("$program"); done
{
    cmake -S "$source_dir" -B "$cross" -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64-x86_64.cmake" \
        -DCMAKE_BUILD_TYPE=Release
    cmake --build "$cross" -j "$(nproc)" --target "${targets[@]}"
} >"$cross.bench.log" 2>&1 || { tail -n 30 "$cross.bench.log"; exit 1; }

. "$source_dir/tests/windows/wine_env.sh"
work_dir=$(mktemp -d /tmp/rivaroz-wine-drag.XXXXXX)
trap 'wine_stop; rm -rf "$work_dir"' EXIT
WINE_SCREEN_SIZE=2560x1440 wine_start_display
wine_make_prefix "$work_dir/prefix"
# Each build's programs in a folder of their own.
drive_c="$WINEPREFIX/drive_c"
mkdir -p "$drive_c/ours" "$drive_c/base"
for program in $programs; do
    cp "$cross/bin/$program.exe" "$drive_c/ours/"
    if [ -n "$base" ]; then cp "$base/bin/$program.exe" "$drive_c/base/"; fi
done

# drags FOLDER PROGRAM SIZE MODE: one line per rate, "rate pictures/s gap_ms".
drags() {
    # shellcheck disable=SC2086 # the rates are separate arguments
    timeout 600 wine "$cross/bin/drag_rate_wine.exe" "C:\\$1\\$2.exe" "$3" "$4" $rates | tr -d "\r" || true
}

header="| program | window | picture |"
rule="|---|---|---|"
for rate in $rates; do
    header+=" $rate/s: pictures/s, longest gap ms |"
    rule+="---|"
done
echo "Windows programs under Wine, drags through SendInput"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
[ -n "$base" ] && echo "each cell: this build (base build $base)"
echo "$header"
echo "$rule"
for program in $programs; do
    for size in $sizes; do
        for mode in $modes; do
            mapfile -t ours < <(drags ours "$program" "$size" "$mode")
            theirs=()
            [ -n "$base" ] && mapfile -t theirs < <(drags base "$program" "$size" "$mode")
            row="| $program | $size | $mode |"
            for i in "${!ours[@]}"; do
                read -r _ pictures gap <<<"${ours[$i]}"
                cell="$pictures, $gap"
                if [ -n "$base" ]; then
                    read -r _ base_pictures base_gap <<<"${theirs[$i]:-- - -}"
                    cell+=" ($base_pictures, $base_gap)"
                fi
                row+=" $cell |"
            done
            echo "$row"
        done
    done
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
