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
# takes pointer_grab from the Linux build, and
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
source "$source_dir/fractals/bench/drag_table.sh"

cross=$(mkdir -p "$1/windows/win64" && cd "$1/windows/win64" && pwd)
base=""
[ $# -eq 2 ] && base=$(cd "$2" && pwd)
targets=(drag_rate_wine)
for program in $programs; do targets+=("$program"); done
"$source_dir/tests/windows/cross_build.sh" x86_64 "$cross" -- "${targets[@]}" >&2 || exit 1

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

# Wine warps the X pointer after each move handed to SendInput, and the window
# reads the motion that causes from X as well, a second stream of moves that
# holds its thread back from the moves themselves (for 100 to 190 ms at a time
# at 1000 a second); Windows has no such second stream. With the pointer held
# by pointer_grab, Wine leaves it where it is and the moves reach the window
# once.
grab="$1/bin/pointer_grab"
[ -x "$grab" ] || { echo "no $grab: build pointer_grab first" >&2; exit 1; }
coproc GRAB { exec "$grab"; }
read -r grabbed <&"${GRAB[0]}" && [ "$grabbed" = grabbed ] || { echo "the X pointer could not be held" >&2; exit 1; }

echo "Windows programs under Wine, drags through SendInput"
base_key=""
[ -n "$base" ] && base_key=base
print_drag_table ours "$base_key" "$base"
