# What the scripts driving a fractal program with the mouse share, sourced
# after `program` is set: a 1024x768 X session and the gestures.
#   start_program TITLE   starts the program with a home of its own (Pictures
#                         in it) and waits for its window; sets app, window and
#                         the window's centre_x, centre_y
#   shot NAME             the window's picture into $work/NAME.png
#   differs A B           how many pixels of two shots differ
#   wait_still NAME       waits until two shots half a second apart are the same
#   menu_item KEYS...     opens the context menu with a right click, then presses the keys

for tool in import compare convert identify; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool not installed"; exit 77; }
done
X11_SCREEN=1024x768 source "$(dirname "${BASH_SOURCE[0]}")/../../tests/e2e/x11_session.sh"
fail() { echo "FAIL: $*"; exit 1; }

start_program() {
    mkdir -p "$work/home/Pictures"
    HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" "$program" >"$work/out.txt" 2>&1 &
    app=$!
    pids+=($app)
    window=$(wait_for_window "^$1\$") || fail "no window titled '$1'"
    xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
    eval "$(xdotool getwindowgeometry --shell "$window")"
    centre_x=$((X + WIDTH / 2))
    centre_y=$((Y + HEIGHT / 2))
}

shot() { import -window "$window" "$work/$1.png" || fail "no screenshot $1"; }
differs() { compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 | cut -d' ' -f1; }
wait_still() {
    shot "$1"
    for _ in $(seq 40); do
        sleep 0.5
        shot "$1.next"
        [ "$(differs "$1" "$1.next")" = 0 ] && return 0
        mv "$work/$1.next.png" "$work/$1.png"
    done
    return 1
}
menu_item() {
    local before
    before=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | wc -l)
    xdotool mousemove "$centre_x" "$centre_y" click 3
    wait_for '[ "$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | wc -l)" -gt "$before" ]' 5
    xdotool key "$@"
}
