#!/bin/bash
# Prints how long a fractal program (doda0, Fractal Ulbo) takes from its start
# to its window shown, to its first picture, to its renderer settled (the
# "RIVAROZ: dibuja ..." line) and, with the GPU forced, to its first picture
# drawn on the GPU; with RIVAROZ_RENDERER unset, cpu and gpu; for one build or
# two side by side, the runs interleaved so that the machine's load hits both
# alike. Medians of RUNS (default 7) starts, in ms, timed by
# first_picture_timer from the events themselves. Under Wine the start is
# that of the wine command, so Wine's own start-up is in every figure.
# Usage: fractals/bench/first_picture.sh [--wine] TIMER PROGRAM [BASE_PROGRAM]
#   TIMER: the Linux build's bin/first_picture_timer; PROGRAM: the Qt build's
#   doda0.exe, or with --wine the Windows build's.
set -u
wine_run=0
if [ "${1:-}" = --wine ]; then
    wine_run=1
    shift
fi
[ $# -ge 2 ] || { sed -n '2,13p' "$0" >&2; exit 2; }
timer=$1
shift
[ -x "$timer" ] || { echo "no $timer: build first_picture_timer" >&2; exit 1; }
programs=()
for program in "$@"; do
    [ -f "$program" ] || { echo "no $program" >&2; exit 1; }
    programs+=("$(cd "$(dirname "$program")" && pwd)/$(basename "$program")")
done
here=$(cd "$(dirname "$0")" && pwd)
runs=${RUNS:-7}

if [ "$wine_run" = 1 ]; then
    . "$here/../../tests/windows/wine_env.sh"
    work=$(mktemp -d /tmp/rivaroz-first-picture.XXXXXX)
    trap 'wine_stop; rm -rf "$work"' EXIT
    wine_start_display || exit 1
    wine_make_prefix "$work/prefix" 96
    # One server for every run: its start is not the program's.
    wineserver -p
else
    source "$here/../../tests/e2e/x11_session.sh"
fi
frames=$work/frames.log

# One start of $1 with RIVAROZ_RENDERER=$2: prints "window first settled gpu"
# in ms, "-" for what did not come.
one_start() {
    local line
    if [ "$wine_run" = 1 ]; then
        line=$(RIVAROZ_RENDERER=$2 RIVAROZ_FRAME_LOG=$(winepath -w "$frames" 2>/dev/null) \
            "$timer" --frames "$frames" --title 'Fractal Ulbo' -- wine "$1")
    else
        line=$(RIVAROZ_RENDERER=$2 RIVAROZ_FRAME_LOG=$frames HOME=$work XDG_CACHE_HOME=$work/cache \
            "$timer" --frames "$frames" --title 'Fractal Ulbo' -- "$1")
    fi
    # window W first F settled S gpu G
    read -r _ w _ f _ s _ g _ <<<"$line"
    echo "$w $f $s $g"
}

median() {
    printf '%s\n' "$@" | grep -v '^-$' | sort -n |
        awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else print v[int((NR + 1) / 2)] }'
}

# A first start of each with each renderer, not counted: files come into the
# page cache, Wine loads its libraries, the GPU's programs are kept.
for program in "${programs[@]}"; do
    for renderer in cpu,verbose gpu,verbose; do one_start "$program" "$renderer" >/dev/null; done
done

for index in "${!programs[@]}"; do echo "$((index + 1)): ${programs[$index]}"; done
echo "load average before: $(cat /proc/loadavg)"
printf '%-8s %-9s %8s %8s %8s %8s\n' program RENDERER window first settled gpu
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
        printf '%-8s %-9s %8s %8s %8s %8s\n' "$((index + 1))" "$label" \
            "$(median ${window[$index]})" "$(median ${first[$index]})" \
            "$(median ${settled[$index]})" "$(median ${gpu[$index]})"
    done
    unset window first settled gpu
done
echo "load average after: $(cat /proc/loadavg)"
