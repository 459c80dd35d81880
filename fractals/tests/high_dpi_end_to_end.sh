#!/bin/bash
# On a screen scaled by two the picture is drawn in device pixels: paused and
# refined, it holds clearly more detail than the same program's picture at scale
# one enlarged twice, which is what the toolkit's own scaling would show.
# Usage: high_dpi_end_to_end.sh path/to/doda6.exe
set -u
program=$1

for tool in import convert; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool not installed"; exit 77; }
done
X11_SCREEN=1600x1200 source "$(dirname "$0")/../../tests/e2e/x11_session.sh"

# Starts the program at scale $1, pauses it from its menu, waits for the
# still picture it logs as finished, captures the window into $2 and ends the
# program with Esc: it must end with status 0 and no sanitizer report.
paused_picture() {
    local frames=$work/frames-$1.log out=$work/out-$1.txt
    : >"$frames"
    QT_SCALE_FACTOR=$1 RIVAROZ_FRAME_LOG=$frames "$program" >"$out" 2>&1 &
    local app=$! window mark status
    pids+=($app)
    wait_for '[ -n "$(window_named "Fractal Kortiva")" ]' || { echo "no window"; return 1; }
    window=$(window_named "Fractal Kortiva")
    xdotool mousemove --window "$window" 20 20 click 3
    # The menu is a second window of the program's.
    wait_for '[ "$(xdotool search --onlyvisible --pid $app 2>/dev/null | wc -l)" -ge 2 ]' 5 ||
        { echo "a right click opened no menu"; return 1; }
    xdotool key Down Down Return
    mark=$(wc -l <"$frames")
    wait_for 'tail -n +"$((mark + 1))" "$frames" | grep -q " finished$"' 120 ||
        { echo "no finished picture after Pausa"; return 1; }
    import -window "$window" "$2" || return 1
    window=$(window_named "Fractal Kortiva")
    xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
    xdotool key Escape
    wait_for '! kill -0 $app 2>/dev/null' 10 || { echo "Esc did not end the program"; return 1; }
    wait "$app"
    status=$?
    [ "$status" = 0 ] || { echo "exit status $status"; return 1; }
    ! grep -E -A30 '(Address|Leak|Thread|UndefinedBehavior)Sanitizer|runtime error:' "$out"
}

# What the picture loses when halved and doubled again, in ten-thousandths of full
# scale: nothing for one drawn at half size and enlarged pixel by pixel, little
# for one enlarged smoothly.
detail() {
    convert "$1" -colorspace Gray \( +clone -scale 50% -sample 200% \) \
        -compose Difference -composite -format '%[fx:int(mean*10000)]' info:
}

check "the program runs at scale 1" paused_picture 1 "$work/scale1.png"
check "the program runs at scale 2" paused_picture 2 "$work/scale2.png"
check "at scale 2 the window has twice the device pixels" \
    test "$(identify -format '%w %h' "$work/scale2.png")" = "1280 960"
convert "$work/scale1.png" -filter Triangle -resize 200% "$work/scale1-enlarged.png"
sharp=$(detail "$work/scale2.png")
enlarged=$(detail "$work/scale1-enlarged.png")
echo "detail at scale 2: $sharp/10000; scale 1 enlarged: $enlarged/10000"
check "at scale 2 the picture has half as much detail again as an enlarged one" \
    test $((2 * sharp)) -ge $((3 * enlarged))

[ "$failures" -eq 0 ] || exit 1
