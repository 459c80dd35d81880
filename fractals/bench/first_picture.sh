#!/bin/bash
# Prints how long a fractal program (doda0, Fractal Ulbo) takes from its start
# to its window shown, to its first picture, to the renderer being settled
# (the "RIVAROZ: dibuja ..." line) and, with the GPU forced, to its first
# picture drawn on the GPU; with RIVAROZ_RENDERER unset, cpu and gpu; for one
# build or two side by side, the runs interleaved so that the machine's load
# hits both alike. Medians of RUNS (default 5) starts, in ms, polled every
# 10 ms: read them to the nearest 20 ms. Under Wine the start is that of the
# wine command, so Wine's own start-up is in every figure.
# Usage: fractals/bench/first_picture.sh [--wine] PROGRAM [BASE_PROGRAM]
#   PROGRAM: the Qt build's doda0.exe, or with --wine the Windows build's.
set -u
wine_run=0
if [ "${1:-}" = --wine ]; then
    wine_run=1
    shift
fi
[ $# -ge 1 ] || { sed -n '2,12p' "$0" >&2; exit 2; }
programs=()
for program in "$@"; do
    [ -f "$program" ] || { echo "no $program" >&2; exit 1; }
    programs+=("$(cd "$(dirname "$program")" && pwd)/$(basename "$program")")
done
here=$(cd "$(dirname "$0")" && pwd)
runs=${RUNS:-5}

if [ "$wine_run" = 1 ]; then
    . "$here/../../tests/windows/wine_env.sh"
    . "$here/../../tests/e2e/wait_for.sh"
    work=$(mktemp -d /tmp/rivaroz-first-picture.XXXXXX)
    trap 'wine_stop; rm -rf "$work"' EXIT
    wine_start_display || exit 1
    wine_make_prefix "$work/prefix" 96
    # One server for every run: its start is not the program's.
    wineserver -p
else
    source "$here/../../tests/e2e/x11_session.sh"
    source "$here/../../tests/e2e/wait_for.sh"
fi
frames=$work/frames.log
errors=$work/err.txt

now_ms() { echo $((${EPOCHREALTIME/./} / 1000)); }
shown() { xdotool search --onlyvisible --name '^Fractal Ulbo$' 2>/dev/null | head -n 1; }

# One start of $1 with RIVAROZ_RENDERER=$2: prints "window first settled gpu"
# in ms from the start, "-" for what did not come.
one_start() {
    local program=$1 renderer=$2 start app window="" window_ms=- first_ms=- settled_ms=- gpu_ms=-
    local gpu_mark="" at
    : >"$frames"
    : >"$errors"
    start=$(now_ms)
    if [ "$wine_run" = 1 ]; then
        RIVAROZ_RENDERER=$renderer RIVAROZ_FRAME_LOG=$(winepath -w "$frames" 2>/dev/null) \
            wine "$program" >/dev/null 2>"$errors" &
    else
        RIVAROZ_RENDERER=$renderer RIVAROZ_FRAME_LOG=$frames HOME=$work XDG_CACHE_HOME=$work/cache \
            "$program" >/dev/null 2>"$errors" &
    fi
    app=$!
    for _ in $(seq 6000); do
        at=$(($(now_ms) - start))
        if [ -z "$window" ]; then
            window=$(shown)
            [ -n "$window" ] && window_ms=$at
        fi
        [ "$first_ms" = - ] && [ -s "$frames" ] && first_ms=$at
        if [ "$settled_ms" = - ] && grep -q '^RIVAROZ: dibuja' "$errors"; then
            settled_ms=$at
            grep -q '^RIVAROZ: dibuja la GPU' "$errors" && gpu_mark=$(grep -c '^frame' "$frames")
        fi
        # A frame logged after the GPU said it was ready is its own.
        if [ -n "$gpu_mark" ] && [ "$(grep -c '^frame' "$frames")" -gt "$gpu_mark" ]; then
            gpu_ms=$at
            gpu_mark=""
        fi
        if [ "$window_ms" != - ] && [ "$first_ms" != - ] && [ "$settled_ms" != - ] &&
            [ -z "$gpu_mark" ]; then
            break
        fi
        kill -0 "$app" 2>/dev/null || break
        sleep 0.01
    done
    if [ -n "$window" ]; then
        eval "$(xdotool getwindowgeometry --shell "$window" 2>/dev/null)"
        xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1 key Escape 2>/dev/null
    fi
    wait_for '! kill -0 "$app" 2>/dev/null' 60 || kill "$app" 2>/dev/null
    wait "$app" 2>/dev/null
    echo "$window_ms $first_ms $settled_ms $gpu_ms"
}

median() {
    printf '%s\n' "$@" | grep -v '^-$' | sort -n |
        awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else print v[int((NR + 1) / 2)] }'
}

# A first start of each, not counted: files come into the page cache, Wine
# loads its libraries.
for program in "${programs[@]}"; do one_start "$program" cpu,verbose >/dev/null; done

echo "load average before: $(cat /proc/loadavg)"
printf '%-40s %-9s %8s %8s %8s %8s\n' program RENDERER window first settled gpu
for renderer in verbose cpu,verbose gpu,verbose; do
    label=${renderer%,verbose}
    [ "$label" = verbose ] && label=unset
    declare -A window=() first=() settled=() gpu=()
    for ((run = 0; run < runs; run++)); do
        for index in "${!programs[@]}"; do
            read -r w f s g <<<"$(one_start "${programs[$index]}" "$renderer")"
            window[$index]+=" $w"
            first[$index]+=" $f"
            settled[$index]+=" $s"
            gpu[$index]+=" $g"
        done
    done
    for index in "${!programs[@]}"; do
        # shellcheck disable=SC2086
        printf '%-40s %-9s %8s %8s %8s %8s\n' "${programs[$index]: -40}" "$label" \
            "$(median ${window[$index]})" "$(median ${first[$index]})" \
            "$(median ${settled[$index]})" "$(median ${gpu[$index]})"
    done
    unset window first settled gpu
done
echo "load average after: $(cat /proc/loadavg)"
