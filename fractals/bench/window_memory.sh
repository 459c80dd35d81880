#!/bin/bash
# Resident memory of a fractal program as its window grows and shrinks:
# starts it under its own Xvfb, resizes the window with xdotool and prints
# VmRSS (and its shared-memory part, the window's image) from /proc after
# each size has had time to settle.
# With --paused the picture is paused first (from its menu), so that every
# size is sharpened to the full size and four samples a pixel.
# Usage: fractals/bench/window_memory.sh [--paused] path/to/doda0.exe [sizes...]
set -eu
paused=false
if [ "$1" = --paused ]; then paused=true; shift; fi
program=$1
shift
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(640x480 64x48 4000x3000 8000x6000 640x480 1920x1080 640x480)
for tool in Xvfb xdotool; do command -v "$tool" >/dev/null || { echo "$tool is needed"; exit 1; }; done

pids=()
trap 'for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done' EXIT
display=150
while [ -e "/tmp/.X${display}-lock" ] || [ -e "/tmp/.X11-unix/X${display}" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1920x1080x24 -nolisten tcp -noreset >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=":$display"
for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.05; done

"$program" >/dev/null 2>&1 &
app=$!
pids+=($app)
window=
for _ in $(seq 200); do
    window=$(xdotool search --name '^Fractal ' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.05
done
[ -n "$window" ] || { echo "no fractal window"; exit 1; }

# Tenths of a second at each size: a paused picture takes a while to sharpen.
settle=30
$paused && settle=60
if $paused; then
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool mousemove $((X + 100)) $((Y + 100)) click 3
    sleep 1
    xdotool key Down Down Return  # Pausa
    sleep 1
fi

rss() {  # "VmRSS MB (shared MB)"
    awk '/^VmRSS/ { r = $2 } /^RssShmem/ { s = $2 } END { printf "%6.1f MB (window image %5.1f MB)", r / 1024, s / 1024 }' "/proc/$app/status"
}
peak=0
echo "| window | resident after $((settle / 10)) s | highest seen |"
echo "|---|---|---|"
for size in "${sizes[@]}"; do
    xdotool windowsize "$window" "${size%x*}" "${size#*x}"
    high=0
    for _ in $(seq "$settle"); do
        sleep 0.1
        now=$(awk '/^VmRSS/ { print $2 }' "/proc/$app/status")
        [ "$now" -gt "$high" ] && high=$now
    done
    [ "$high" -gt "$peak" ] && peak=$high
    printf "| %s | %s | %6.1f MB |\n" "$size" "$(rss)" "$(awk -v h="$high" 'BEGIN { print h / 1024 }')"
done
printf "highest resident memory: %.1f MB\n" "$(awk -v h="$peak" 'BEGIN { print h / 1024 }')"
