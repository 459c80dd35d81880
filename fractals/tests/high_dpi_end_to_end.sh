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

# Starts the program at scale $1, pauses it from its menu, waits until the
# still picture stops changing and captures the window into $2.
paused_picture() {
    QT_SCALE_FACTOR=$1 "$program" >"$work/out-$1.txt" 2>&1 &
    local app=$! window
    pids+=($app)
    wait_for '[ -n "$(window_named "Fractal Kortiva")" ]' || return 1
    window=$(window_named "Fractal Kortiva")
    xdotool mousemove --window "$window" 20 20 click 3
    # The menu is a second window of the program's.
    wait_for '[ "$(xdotool search --onlyvisible --pid $app 2>/dev/null | wc -l)" -ge 2 ]' 5
    xdotool key Down Down Return
    import -window "$window" "$work/previous.png"
    for _ in $(seq 30); do
        sleep 0.5
        import -window "$window" "$2"
        [ "$(compare -metric AE "$2" "$work/previous.png" null: 2>&1)" = 0 ] && break
        cp "$2" "$work/previous.png"
    done
    kill "$app"
    wait "$app" 2>/dev/null
    return 0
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
