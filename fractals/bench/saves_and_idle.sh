#!/bin/bash
# What saving pictures and hidden windows cost, printed side by side with a
# baseline in one run:
#  - resident memory before and after four saves at 1920 x 1080, and the peak
#    of one at 3840 x 2160 (bench_save_memory);
#  - the processor time of a fractal program over 5 s shown, then minimised;
#  - the launcher's menu latency (Alt+E to its drop-down mapped, median of 7)
#    with no fractal program running, then with 20.
# Usage: fractals/bench/saves_and_idle.sh <fractals build dir> [path/to/rivaroz]
# The load average is printed beside the figures: others' builds skew them.
set -u
build=$1
launcher=${2:-}
[ -x "$build/bin/bench_save_memory" ] || { echo "no $build/bin/bench_save_memory: build it first"; exit 1; }
source "$(dirname "$0")/../../tests/e2e/x11_session.sh"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
mkdir -p "$HOME/Pictures"

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
"$build/bin/bench_save_memory"
echo

ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# Percent of one core the process $1 used over 5 s.
cpu_over_5s() {
    local before
    before=$(ticks "$1")
    sleep 5
    echo $(( ($(ticks "$1") - before) * 100 / $(getconf CLK_TCK) / 5 ))
}
frames() { grep -c '^frame' "$1" 2>/dev/null; }

RIVAROZ_FRAME_LOG=$work/frames.log "$build/bin/doda0.exe" >/dev/null 2>&1 &
app=$!
pids+=($app)
window=$(wait_for_window '^Fractal Ulbo$' 20) || { echo "no fractal window"; exit 1; }
wait_for '[ "$(frames "$work/frames.log")" -gt 3 ]' 20
shown=$(cpu_over_5s "$app")
xdotool windowminimize --sync "$window"
wait_for '! is_viewable "$window"' 10
sleep 0.5  # the frame in progress when it was minimised
minimised=$(cpu_over_5s "$app")
echo "| fractal program (Ulbo, 640 x 480) | share of a core over 5 s |"
echo "|---|---|"
echo "| shown | $shown % |"
echo "| minimised | $minimised % |"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
kill "$app"
echo

[ -n "$launcher" ] || { echo "no launcher given: its menu latency is not measured"; exit 0; }
start_launcher "$launcher" "$work/launcher.log" >/dev/null
wait_for 'is_active "$strip"' 10
# Milliseconds from Alt+E to the drop-down mapped (an override-redirect
# window on the root), as X reports the map.
menu_latency() {
    local mapped=$work/mapped start end
    rm -f "$mapped"
    stdbuf -oL xev -root -event substructure 2>/dev/null |
        while read -r line; do
            case $line in *MapNotify*) read -r line; case $line in *"override YES"*) date +%s%N >"$mapped"; break ;; esac ;; esac
        done &
    local watcher=$!
    sleep 0.3  # xev listening
    start=$(date +%s%N)
    xdotool key alt+e
    wait_for '[ -s "$mapped" ]' 10
    end=$(cat "$mapped" 2>/dev/null || echo "$start")
    kill "$watcher" 2>/dev/null
    xdotool key Escape
    wait_for '[ -z "$(popup)" ]' 5
    echo $(( (end - start) / 1000000 ))
}
median_latency() {
    local times=()
    for _ in 1 2 3 4 5 6 7; do times+=("$(menu_latency)"); sleep 0.2; done
    printf '%s\n' "${times[@]}" | sort -n | sed -n 4p
}
alone=$(median_latency)
programs=()
for i in $(seq 0 19); do
    "$build/bin/doda$((i % 11)).exe" >/dev/null 2>&1 &
    programs+=($!)
    pids+=($!)
done
wait_for '[ "$(xdotool search --onlyvisible --name "^Fractal " 2>/dev/null | wc -l)" -ge 20 ]' 120
xdotool windowactivate --sync "$strip" 2>/dev/null
sleep 2  # every program past its start-up, drawing
busy=$(median_latency)
echo "| launcher menu, Alt+E to the drop-down (median of 7) | ms |"
echo "|---|---|"
echo "| no fractal program running | $alone |"
echo "| 20 fractal programs running | $busy (goal < 150) |"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
