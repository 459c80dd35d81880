#!/bin/bash
# A fractal program's first picture never waits for the GPU's context. The
# program's frame log and its stderr are appended to one file, so the file
# holds them in the order they happened. With the GPU forced (llvmpipe here):
#   - without an OpenGL 3.3 core context (MESA_GL_VERSION_OVERRIDE=3.0) the
#     one line naming the reason comes after the first frame, and the CPU
#     goes on drawing;
#   - with one, "dibuja la GPU" comes after the first frame;
#   - closed (Esc) as soon as its window shows, it ends with status 0.
# Usage: gpu_first_picture_end_to_end.sh path/to/doda0.exe
# Exits 77 (skipped) when the X tools are missing.
set -u
program=$1

X11_SCREEN=1024x768 source "$(dirname "$0")/../../tests/e2e/x11_session.sh"

log=$work/events.log
app=""
# Starts the program with the given environment, frames and stderr in $log;
# sets $app and $window.
start() {
    : >"$log"
    env "$@" RIVAROZ_FRAME_LOG="$log" XDG_CACHE_HOME="$work/cache" "$program" >/dev/null 2>>"$log" &
    app=$!
    pids+=($app)
    window=$(wait_for_window '^Fractal Ulbo$' 30)
}
said() { grep -c '^RIVAROZ: ' "$log"; }
frames() { grep -c '^frame ' "$log"; }
# The first line that is a frame or a line of the program's, by its kind.
first_event() { grep -m1 -E '^(frame|RIVAROZ:) ' "$log" | cut -d' ' -f1; }
# Esc; the program must end by itself with status 0.
ends_with_escape() {
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1 key Escape
    wait_for '! kill -0 "$app" 2>/dev/null' 60 || return 1
    wait "$app"
}

start MESA_GL_VERSION_OVERRIDE=3.0 RIVAROZ_RENDERER=gpu
check "without a 3.3 core context: the window shows" [ -n "$window" ]
check "without a 3.3 core context: one line says why" wait_for '[ "$(said)" -ge 1 ]' 30
check "... naming the missing context" grep -q '^RIVAROZ: .*3\.3 núcleo.*; dibuja la CPU$' "$log"
check "... after the first frame" [ "$(first_event)" = frame ]
shown=$(frames)
check "... and the CPU goes on drawing" wait_for '[ "$(frames)" -gt '"$shown"' ]' 30
check "... one line only" [ "$(said)" = 1 ]
[ -n "$window" ] && check "... Esc ends it with status 0" ends_with_escape

start RIVAROZ_RENDERER=gpu,verbose
check "GPU forced: the window shows" [ -n "$window" ]
check "GPU forced: it says the GPU draws" wait_for 'grep -q "^RIVAROZ: dibuja la GPU" "$log"' 120
check "... after the first frame" [ "$(first_event)" = frame ]
[ -n "$window" ] && check "... Esc ends it with status 0" ends_with_escape

start RIVAROZ_RENDERER=gpu
check "GPU forced, closed at once: the window shows" [ -n "$window" ]
[ -n "$window" ] && check "... Esc ends it with status 0" ends_with_escape

check_no_sanitizer_report "$log"
[ "$failures" -eq 0 ] || { echo "events:"; sed 's/^/  | /' "$log" | head -20; exit 1; }
