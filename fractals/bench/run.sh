#!/bin/bash
# Prints the speed of the eleven fractals (the marched ones also through each
# marching kernel: AVX-512, AVX2, portable), then renders three of the scenes
# with Mandelbulber (Debian's mandelbulber2, installed here when missing) and
# prints both times side by side.
# Usage: fractals/bench/run.sh [build-dir]   (default /tmp/build-fractals)
set -eu
build=${1:-/tmp/build-fractals}
bench="$build/bin/bench_fractals"
[ -x "$bench" ] || { echo "no $bench: build the project first"; exit 1; }

"$bench"

echo
bash "$(dirname "$0")/close_up.sh" "$build"

if ! command -v mandelbulber2 >/dev/null; then
    echo
    echo "installing mandelbulber2 for the comparison..."
    if ! { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq mandelbulber2; } >/dev/null 2>&1; then
        echo "could not install mandelbulber2; comparison skipped"
        exit 0
    fi
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The same camera, target and formula as our frame at time zero. Mandelbulber
# has z up where we have y up: our (x, y, z) is its (x, -z, y).
write_scene() {  # name formula iterations camera target extra-main extra-fractal
    cat >"$work/$1.fract" <<FRACT
# Mandelbulber settings file
# version 2.20
# only modified parameters
[main_parameters]
camera $4;
target $5;
camera_top 0 0 1;
fov 0.84;
formula_1 $2;
image_width 640;
image_height 480;
N $3;
$6
[fractal_1]
$7
FRACT
}
write_scene doda0 2 7 "2.97 0 1.44" "0 0 0" "bailout 4;" "power 8;"
write_scene doda2 8 8 "12.31 -8.42 8.15" "0 0 0" "" "mandelbox_scale 3;"
write_scene doda51 7 5 "3.90 0 1.41" "0 0 -0.15" "" ""

declare -A ours
while read -r program median best; do ours[$program]="$median $best"; done < <("$bench" --shared --frames 9)

echo
echo "| program | scene | ours ms/frame (median, best) | Mandelbulber s/frame (render, whole run) | ratio (render / our median) |"
echo "|---|---|---|---|---|"
for entry in "doda0:power-8 bulb" "doda2:box fold set" "doda51:sponge of cubes"; do
    program=${entry%%:*}
    name=${entry#*:}
    start=$(date +%s.%N)
    QT_QPA_PLATFORM=offscreen mandelbulber2 -n -f png -o "$work/$program.png" "$work/$program.fract" >"$work/$program.log" 2>&1
    whole=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { print b - a }')
    render=$(grep -o 'total time: [0-9.]*s' "$work/$program.log" | tail -n 1 | grep -o '[0-9.]*' || echo "$whole")
    read -r median best <<<"${ours[$program]}"
    ratio=$(awk -v r="$render" -v m="$median" 'BEGIN { print r * 1000 / m }')
    printf "| %s.exe | %s | %.1f, %.1f | %.2f, %.2f | %.0fx |\n" "$program" "$name" "$median" "$best" "$render" "$whole" "$ratio"
done
