#!/bin/bash
# Drags on every fractal program at set rates of mouse events and prints how
# many new pictures a second the window showed during each drag and the
# longest time without one (from RIVAROZ_FRAME_LOG), for one build or two
# side by side. Each drag is 300 px over 2 s, made by drag_at_rate through
# XTest on a private Xvfb, with the picture animating or paused, in a window
# of 640x480 and of 1920x1080. Goal: at least 20 pictures a second, no gap
# over 100 ms.
# A cross build's Windows programs (BUILD/bin/doda*.exe) run under Wine, so
# that they are dragged as a mouse drags them there, through the X pointer
# (bench/windows_drag_rate.sh drags them through SendInput).
# Usage: fractals/bench/drag_rate.sh BUILD [BASE_BUILD]
#   environment: PROGRAMS="doda6 doda61" SIZES="640x480" MODES="paused"
#   RATES="60 125 500 1000" narrow it down; DRAG_LOGS=FOLDER keeps there, for
#   each drag, the lines its program logged of frames shown (RIVAROZ_FRAME_LOG)
#   and of frames drawn, dropped or not (RIVAROZ_DRAW_LOG); DRAG_AT_RATE names
#   the driver when BUILD has none (a cross build).
set -u
build=$1
base=${2:-}
driver=${DRAG_AT_RATE:-$build/bin/drag_at_rate}
[ -x "$driver" ] || { echo "no $driver: build drag_at_rate first (or name it in DRAG_AT_RATE)"; exit 1; }
source "$(dirname "$0")/drag_table.sh"

X11_SCREEN=2560x1440 source "$(dirname "$0")/../../tests/e2e/x11_session.sh"
log=$work/frames.log
draws=$work/draws.log
logs=${DRAG_LOGS:-}
[ -n "$logs" ] && mkdir -p "$logs"

# The lines of the log after line $1 that match $2.
lines_since() { tail -n +"$(($1 + 1))" "$log" | grep -cE "$2"; }
mark() { wc -l <"$log"; }

# A build of the Windows programs runs under Wine, in a prefix of its own
# whose windows the window manager handles like any other: the drags are then
# X pointer motion, as a mouse's under Wine.
windows_program() { [ "$(head -c 2 "$1" 2>/dev/null)" = MZ ]; }
for folder in "$build" "$base"; do
    if [ -n "$folder" ] && windows_program "$folder/bin/doda0.exe"; then
        source "$(dirname "$0")/../../tests/windows/wine_env.sh"
        wine_make_prefix "$work/wine" 96 managed
        trap 'wine_stop; cleanup' EXIT  # the server goes before the display
        break
    fi
done

# drags BUILD PROGRAM SIZE MODE: one line per rate, "rate pictures/s gap_ms".
drags() {
    local bin=$1/bin/$2.exe width=${3%x*} height=${3#*x} mode=$4 app window at rate result
    : >"$log"
    : >"$draws"
    if windows_program "$bin"; then
        RIVAROZ_FRAME_LOG=$(winepath -w "$log" 2>/dev/null) \
            RIVAROZ_DRAW_LOG=$(winepath -w "$draws" 2>/dev/null) RIVAROZ_LET_GO_MS=300 \
            wine "$bin" >"$work/out.txt" 2>&1 &
    else
        RIVAROZ_FRAME_LOG=$log RIVAROZ_DRAW_LOG=$draws RIVAROZ_LET_GO_MS=300 HOME=$work "$bin" \
            >"$work/out.txt" 2>&1 &
    fi
    app=$!
    window=$(wait_for_window '^Fractal ' 30) || { echo "no window for $bin" >&2; kill "$app"; return; }
    xdotool windowactivate --sync "$window" 2>/dev/null
    xdotool windowsize --sync "$window" "$width" "$height" 2>/dev/null
    wait_for "grep -q ' of ${width}x${height} ' '$log'" 30 || echo "$2 never drew ${width}x${height}" >&2
    eval "$(xdotool getwindowgeometry --shell "$window")"
    local cx=$((X + WIDTH / 2)) cy=$((Y + HEIGHT / 2))
    if [ "$mode" = paused ]; then
        local shown
        shown=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | wc -l)
        xdotool mousemove "$cx" "$cy" click 3
        wait_for "[ \$(xdotool search --onlyvisible --pid $app 2>/dev/null | wc -l) -gt $shown ]" 10
        xdotool key Down Down Return  # Pausa
        wait_for "tail -n 1 '$log' | grep -q ' finished[[:space:]]*$'" 60 || echo "$2 never finished a still" >&2
    fi
    for rate in $rates; do
        if [ "$mode" = animating ]; then
            # The animation has the camera (again): a few moving frames in a row.
            at=$(mark)
            wait_for "[ \$(lines_since $at ' moving[[:space:]]*$') -ge 3 ]" 30 || echo "$2 does not animate" >&2
        else
            wait_for "tail -n 1 '$log' | grep -q ' finished[[:space:]]*$'" 60 || echo "$2 never settles" >&2
        fi
        local frames_at draws_at
        frames_at=$(mark)
        draws_at=$(wc -l <"$draws")
        result=$("$driver" --from $((cx - 150)) "$cy" --by 300 0 --rate "$rate" --seconds 2 --log "$log")
        if [ -n "$logs" ]; then
            local name=$logs/$(tr / _ <<<"${1%/}")-$2-$3-$4-$rate
            tail -n +"$((frames_at + 1))" "$log" >"$name.frames"
            tail -n +"$((draws_at + 1))" "$draws" >"$name.draws"
        fi
        # moves N pictures P longest_gap_ms G first_picture_ms F
        read -r _ _ _ pictures _ gap _ _ <<<"$result"
        echo "$rate $((pictures / 2)) $gap"
    done
    kill "$app" 2>/dev/null
    wait "$app" 2>/dev/null
}

print_drag_table "$build" "$base"
