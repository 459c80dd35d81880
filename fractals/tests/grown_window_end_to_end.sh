#!/bin/bash
# A fractal window that grows shows, in the part it gains, the colour its
# picture carries at the edges until the picture is stretched over it: never
# a white (or black) flash. X paints that part before the program can; the
# program is held stopped while the window grows, so that what X shows there
# stays on screen to be looked at (unheld, it shows for some milliseconds).
# Usage: grown_window_end_to_end.sh path/to/doda0.exe (Fractal Ulbo)
# Exits 77 (skipped) when the X tools are missing.
set -u
program=$1

source "$(dirname "$0")/fractal_session.sh"
start_program "Fractal Ulbo"
# Paused, the picture before and the one after differ only in size.
menu_item Down Down Return  # Pausa
# At the top left, the grown window stays within the screen, where it can be
# looked at.
xdotool windowmove --sync "$window" 0 0 || fail "the window could not be moved"
wait_finished before || fail "no finished picture at the opening size"
read -r _ _ width height < <(client_geometry "$window")
grown_width=$((width + 200))
grown_height=$((height + 150))

# The mean colour of an area of a picture, as "red green blue" from 0 to 255.
mean_colour() {  # mean_colour PNG GEOMETRY
    convert "$1" -crop "$2" +repage -format '%[fx:int(255*mean.r+.5)] %[fx:int(255*mean.g+.5)] %[fx:int(255*mean.b+.5)]' info:
}
# The share (percent) of an area's pixels that are pure white.
white_percent() {  # white_percent PNG GEOMETRY
    convert "$1" -crop "$2" +repage -fill black +opaque white -format '%[fx:int(100*mean+.5)]' info:
}
# How far apart two colours are: the largest difference of a channel.
colour_distance() {
    local -a a=($1) b=($2)
    local most=0 i d
    for i in 0 1 2; do
        d=$((a[i] - b[i]))
        d=${d#-}
        ((d > most)) && most=$d
    done
    echo "$most"
}

# The picture's edges: its right column and bottom row.
right_edge=$(mean_colour "$work/before.png" "1x${height}+$((width - 1))+0")
bottom_edge=$(mean_colour "$work/before.png" "${width}x1+0+$((height - 1))")

kill -STOP "$app"
xdotool windowsize --sync "$window" "$grown_width" "$grown_height"
grown=$?
[ "$grown" = 0 ] && import -window "$window" "$work/grown.png"
shot_taken=$?
kill -CONT "$app"
[ "$grown" = 0 ] || fail "the window could not be grown"
[ "$shot_taken" = 0 ] || fail "no screenshot of the grown window"
read -r _ _ new_width new_height < <(client_geometry "$window")
[ "$new_width" -gt "$width" ] && [ "$new_height" -gt "$height" ] ||
    fail "the window is ${new_width}x$new_height, not grown from ${width}x$height"

# The strips the window gained, right and below; the old picture stays put
# above and left of them until the program paints.
right_strip="$((new_width - width))x${new_height}+${width}+0"
bottom_strip="${width}x$((new_height - height))+0+${height}"
for strip in "right $right_strip $right_edge" "bottom $bottom_strip $bottom_edge"; do
    read -r side geometry r g b <<<"$strip"
    white=$(white_percent "$work/grown.png" "$geometry")
    shown=$(mean_colour "$work/grown.png" "$geometry")
    distance=$(colour_distance "$shown" "$r $g $b")
    echo "$side strip: $white % white, mean colour $shown, picture's edge $r $g $b"
    [ "$white" -lt 50 ] || fail "the $side strip the window gained shows white ($white %)"
    [ "$distance" -le 40 ] ||
        fail "the $side strip shows $shown, far ($distance) from the picture's edge colour $r $g $b"
done

# Let go, the program draws a picture of the new size.
wait_for 'grep -q " of ${new_width}x${new_height} .* finished$" "$frames"' 120 ||
    fail "no finished picture of the grown size ${new_width}x$new_height"
end_program
echo "PASS"
