#!/bin/bash
# The explorer's table of gestures (explorer_cases.h) with real key presses
# and mouse gestures: a fresh program on Fractal Kortiva for each case, the
# gesture made with xdotool, and what the window and the program's last
# logged frame show judged by the table's own rules (explorer_case_tool).
# Usage: explorer_cases_end_to_end.sh path/to/doda6 path/to/explorer_case_tool
# Exits 77 (skipped) when the X tools are missing.
set -u
program=$1 case_tool=$2

source "$(dirname "$0")/fractal_session.sh"
# A camera taken by a gesture stays held until the case is judged.
export RIVAROZ_LET_GO_MS=600000
screen=$(xdotool getdisplaygeometry)

title() { xdotool getwindowname "$window" 2>/dev/null; }
closed() { ! kill -0 "$app" 2>/dev/null; }
menu_shown() { [ "$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | wc -l)" -gt 1 ]; }
full_screen() {
    local WIDTH=0 HEIGHT=0
    eval "$(xdotool getwindowgeometry --shell "$window" 2>/dev/null)"
    [ "$WIDTH $HEIGHT" = "$screen" ]
}
flag() { "$@" && echo 1 || echo 0; }

# perform GESTURE: the gesture as a user makes it, in the middle of the
# window; sets from, the scene the effect is to be judged from.
perform() {
    from=5
    case $1 in
    letter-key) xdotool key a ;;
    held-letter-key)
        # The first press moves on to Fractal Nubrel; the presses the key
        # repeats while held are what the table judges.
        xdotool keydown a
        wait_for '[ "$(title)" = "Fractal Nubrel" ]' 30 || fail "the key's first press did not move on"
        gesture_done
        xdotool keydown a keydown a keyup a
        from=6
        ;;
    shift-alone) xdotool key shift ;;
    escape) xdotool key Escape ;;
    left-drag) drag 1 10 0 ;;
    shift-left-drag) drag 1 10 0 shift ;;
    right-drag) drag 3 10 0 ;;
    right-click) xdotool mousemove "$centre_x" "$centre_y" click 3 ;;
    left-double-click) xdotool mousemove "$centre_x" "$centre_y" click --repeat 2 --delay 80 1 ;;
    wheel-away) xdotool mousemove "$centre_x" "$centre_y" && wheel 1 ;;
    menu-pause) menu_item Down Down Return ;;
    menu-next-fractal) menu_item Down Return ;;
    *) fail "no way to make the gesture $1" ;;
    esac
}

# settled EFFECT: true once what the effect shows is there (bounded by the
# caller's wait); a gesture with no effect has had a frame drawn after it.
settled() {
    case $1 in
    next-fractal) [ "$(title)" = "Fractal Nubrel" ] && frames_since_gesture | grep -q ' scene 6 ' ;;
    closes) closed ;;
    full-screen) full_screen ;;
    menu-opens) menu_shown ;;
    orbits | pans | zooms | pauses) frames_since_gesture | grep -q -E ' (still|finished)$' ;;
    *) [ "$(frames_since_gesture | wc -l)" -gt 0 ] ;;
    esac
}

passed=0 failed=0
cases=$("$case_tool" list) || fail "explorer_case_tool does not list the cases"
[ -n "$cases" ] || fail "no cases listed"
while IFS=$'\t' read -r gesture effect what; do
    : >"$frames"
    gesture_mark=0
    start_program "Fractal Kortiva"
    # The animation is running before the gesture.
    wait_moving 2 || fail "$what: the picture does not move by itself"
    gesture_done
    perform "$gesture"
    wait_for "settled $effect" 30
    if verdict=$("$case_tool" judge "$effect" "$from" "$frames" "$(title)" "$(flag closed)" \
        "$(flag full_screen)" "$(flag menu_shown)"); then
        echo "ok   $what: $effect"
        passed=$((passed + 1))
    else
        echo "FAIL $what: not $effect:"
        sed 's/^/       /' <<<"$verdict"
        failed=$((failed + 1))
    fi
    if ! closed; then
        kill "$app"
        wait "$app" 2>/dev/null
    fi
done <<<"$cases"

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
