# What the scripts driving a fractal program with the mouse share, sourced
# after `program` is set: a 1024x768 X session and the gestures. The program
# logs every frame it hands to its window (RIVAROZ_FRAME_LOG), and the
# scripts wait for what it logs rather than for a time.
#   start_program TITLE [ARG...]
#                         starts the program (with ARGs) with a home of its own
#                         (Pictures in it) and waits for its window; sets app,
#                         window and the window's centre_x, centre_y
#   shot NAME             the window's picture into $work/NAME.png
#   differs A B           how many pixels of two shots differ
#   gesture_done [MARK]   marks the log after a gesture (or at MARK, before its last event)
#   wait_finished NAME    waits for the still picture logged as finished
#                         after the mark, then shot NAME
#   wait_moving [N]       waits for N (1) moving frames after the mark
#   menu_item KEYS...     opens the context menu with a right click, presses
#                         the keys and marks the log
#   end_program           Esc, then the program must end with status 0 and
#                         without a sanitizer report

for tool in import compare convert identify; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool not installed"; exit 77; }
done
X11_SCREEN=1024x768 source "$(dirname "${BASH_SOURCE[0]}")/../../tests/e2e/x11_session.sh"
fail() {
    echo "FAIL: $*"
    [ -s "$work/out.txt" ] && { echo "the program's output:"; tail -n 40 "$work/out.txt"; }
    exit 1
}

frames=$work/frames.log
: >"$frames"
gesture_mark=0

start_program() {
    mkdir -p "$work/home/Pictures"
    HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" RIVAROZ_FRAME_LOG="$frames" \
        "$program" "${@:2}" >"$work/out.txt" 2>&1 &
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

# A gesture's last event may already have brought its finished picture by the
# time the gesture ends (letting go of the button changes nothing), so the
# mark may be taken before that event.
gesture_done() { gesture_mark=${1:-$(wc -l <"$frames")}; }
# The frames logged after the mark.
frames_since_gesture() { tail -n +"$((gesture_mark + 1))" "$frames"; }
# A refinement under a sanitizer on a busy machine takes a while: the bound
# is generous, the wait ends with the line.
wait_finished() {
    wait_for 'frames_since_gesture | grep -q " finished$"' 120 || return 1
    shot "$1"
}
wait_moving() {
    local wanted=${1:-1}
    wait_for '[ "$(frames_since_gesture | grep -c " moving$")" -ge "$wanted" ]' 120
}
menu_item() {
    local before
    before=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | wc -l)
    xdotool mousemove "$centre_x" "$centre_y" click 3
    wait_for '[ "$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | wc -l)" -gt "$before" ]' 30 ||
        fail "a right click opened no menu"
    local mark
    mark=$(wc -l <"$frames")
    xdotool key "$@"
    gesture_done "$mark"
}
end_program() {
    xdotool key --window "$window" Escape 2>/dev/null
    wait_for '! kill -0 "$app" 2>/dev/null' 10 || fail "Esc did not end the program"
    wait "$app"
    local status=$?
    [ "$status" = 0 ] || fail "exit status $status after Esc"
    ! grep -E -A30 '(Address|Leak|Thread|UndefinedBehavior)Sanitizer|runtime error:' "$work/out.txt" ||
        fail "a sanitizer report in the program's output"
    echo "Esc ends the program with status 0"
}

# A gesture at the program's own pace: each event once the program has drawn
# a frame after the one before, or has shown nothing new for lack of change.
#   drag BUTTON DX DY [MODIFIER]   four moves from the centre, then let go
#   wheel N                        N clicks forwards where the pointer is
next_frame() {
    local mark=$1
    wait_for '[ "$(wc -l <"$frames")" -gt "$mark" ]' 10
}
drag() {
    local button=$1 dx=$2 dy=$3 modifier=${4:-} mark
    [ -n "$modifier" ] && xdotool keydown "$modifier"
    xdotool mousemove "$centre_x" "$centre_y" mousedown "$button"
    for step in 1 2 3 4; do
        mark=$(wc -l <"$frames")
        xdotool mousemove $((centre_x + dx * step)) $((centre_y + dy * step))
        next_frame "$mark" || fail "no frame drawn for a move of the drag"
    done
    xdotool mouseup "$button"
    [ -n "$modifier" ] && xdotool keyup "$modifier"
    gesture_done "$mark"
}
wheel() {
    local mark
    for ((click = 0; click < $1; click++)); do
        mark=$(wc -l <"$frames")
        xdotool click 4
        next_frame "$mark" || fail "no frame drawn for a click of the wheel"
    done
    gesture_done "$mark"
}
