#!/bin/bash
# The Wine explorer check (fractal_explorer_check.exe: pause, drag, wheel,
# full screen, Esc) once more with the GPU forced (RIVAROZ_RENDERER=gpu: the
# host's llvmpipe through WGL here), and the program said it drew on the GPU
# and never fell back to the CPU. The program inherits the check's
# environment and its stderr.
#
#   gpu_explorer_wine.sh <x86_64 cross build bin dir>
#
# Uses $DISPLAY when set, otherwise starts Xvfb on a free display. Exits
# non-zero when a check fails.
set -euo pipefail

if [ $# -ne 1 ]; then
    sed -n '2,11p' "$0" >&2
    exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
bin=$(cd "$1" && pwd)
. "$here/wine_env.sh"

work_dir=$(mktemp -d /tmp/rivaroz-gpu-explorer.XXXXXX)
trap 'wine_stop; rm -rf "$work_dir"' EXIT
wine_start_display
# At 96 DPI the window opens at 640x480, not the 800x600 of the CPU run's
# 120 DPI: llvmpipe draws its four-sample still in a third less time, which
# keeps it within the check's bounds on a loaded machine.
wine_make_prefix "$work_dir/prefix" 96
# The pictures it compares stay in the build for a person to look at.
pictures="$bin/../fractal_explorer_gpu_pictures"
rm -rf "$pictures" && mkdir -p "$WINEPREFIX/drive_c/fractal-explorer" "$pictures"
cp "$bin/doda0.exe" "$bin/doda6.exe" "$WINEPREFIX/drive_c/fractal-explorer/"

status=0
# Wine's own complaints go to this stderr too: the program's lines are told
# apart by their "RIVAROZ: ".
RIVAROZ_RENDERER=gpu,verbose timeout 600 wine "$bin/fractal_explorer_check.exe" \
    'C:\fractal-explorer\doda0.exe' 'C:\fractal-explorer\doda6.exe' "$(winepath -w "$pictures" 2>/dev/null)" \
    2>"$work_dir/stderr.txt" || status=1
cat "$work_dir/stderr.txt" >&2
if ! grep -q "^RIVAROZ: dibuja la GPU: " "$work_dir/stderr.txt"; then
    echo "FAIL the program never said it drew on the GPU"
    status=1
elif grep -q "^RIVAROZ: .*dibuja la CPU" "$work_dir/stderr.txt"; then
    echo "FAIL the GPU path fell back to the CPU: $(grep -m1 "dibuja la CPU" "$work_dir/stderr.txt")"
    status=1
else
    echo "ok   drawn on the GPU: $(grep -m1 '^RIVAROZ: dibuja la GPU: ' "$work_dir/stderr.txt" | tr -d '\r')"
fi
exit "$status"
