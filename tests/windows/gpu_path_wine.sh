#!/bin/bash
# A fractal program's GPU path under Wine (doda0.exe, Fractal Ulbo), through
# the WGL context and the host's Mesa (llvmpipe), started as a user would and
# ended with Esc:
#   - left to choose, it sees a software rasteriser and draws on the CPU,
#     saying so on stderr when asked (RIVAROZ_RENDERER=verbose);
#   - forced (gpu) and closed as soon as its window shows, often while the
#     GPU is still being prepared, it ends with status 0 (gpu_release_check.exe
#     lets the path go while it is held in preparation, without the race);
#   - forced and left to draw, the GPU draws, the picture is not black and
#     the linked programs are kept in %LOCALAPPDATA%\RIVAROZ;
#   - without an OpenGL 3.3 core context (MESA_GL_VERSION_OVERRIDE=3.0) one
#     line on stderr names the reason and the CPU draws: not black either.
# The program logs its frames (RIVAROZ_FRAME_LOG); every wait is for a frame,
# a line or a window, bounded.
#
#   gpu_path_wine.sh <x86_64 cross build bin dir>
#
# Uses $DISPLAY when set, otherwise starts Xvfb on a free display. Exits
# non-zero when a check fails.
set -u

if [ $# -ne 1 ]; then
    sed -n '2,20p' "$0" >&2
    exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
bin=$(cd "$1" && pwd)
[ -f "$bin/gpu_release_check.exe" ] || { echo "FAIL no gpu_release_check.exe in $bin"; exit 1; }
for tool in wine xdotool import convert; do
    command -v "$tool" >/dev/null || { echo "FAIL $tool not installed"; exit 1; }
done
. "$here/wine_env.sh"
. "$here/../e2e/wait_for.sh"
[ -f "$bin/doda0.exe" ] || { echo "FAIL no doda0.exe in $bin"; exit 1; }

work=$(mktemp -d /tmp/rivaroz-gpu-path.XXXXXX)
app=""
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null
    wine_stop
    rm -rf "$work"
}
trap cleanup EXIT
status=0
run=""
fail() {
    echo "FAIL $run: $*"
    echo "     its stderr:"
    sed 's/^/     | /' "$work/$run.err" 2>/dev/null
    status=1
}

wine_start_display || { echo "FAIL no virtual display"; exit 1; }
wine_make_prefix "$work/prefix" 96
mkdir -p "$work/program"
cp "$bin/doda0.exe" "$work/program/"
cache_folder=$(winepath -u "$(wine cmd /c echo %LOCALAPPDATA% 2>/dev/null | tr -d '\r')" 2>/dev/null)/RIVAROZ

# Starts the program with the given environment, its stderr and frames kept
# under the run's name; sets $window.
start() {
    run=$1
    shift
    : >"$work/$run.frames"
    env "$@" RIVAROZ_FRAME_LOG="$(winepath -w "$work/$run.frames" 2>/dev/null)" \
        wine "$work/program/doda0.exe" >"$work/$run.out" 2>"$work/$run.err" &
    app=$!
    window=$(wait_for_window '^Fractal Ulbo$' 60) && return 0
    fail "no window titled 'Fractal Ulbo'"
    kill "$app" 2>/dev/null
    wait "$app" 2>/dev/null
    app=""
    return 1
}
logged() { wc -l <"$work/$run.frames"; }
# Its stderr, written in text mode on Windows: lines end in CR LF.
err() { tr -d '\r' <"$work/$run.err"; }
said() { err | grep -c "^RIVAROZ: $1"; }
# Mean brightness of the window, 0 to 1.
brightness() {
    import -window "$window" "$work/$run.png" 2>/dev/null &&
        convert "$work/$run.png" -colorspace Gray -format '%[fx:mean]' info:
}
not_black() {
    local mean
    mean=$(brightness) || { fail "no screenshot of the window"; return; }
    awk -v m="$mean" 'BEGIN { exit !(m > 0.05) }' || fail "the window is black (mean brightness $mean)"
    echo "     mean brightness of the window: $mean"
}
# Esc, then the program must end by itself with status 0.
end_with_escape() {
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1 key Escape
    wait_for '! xdotool getwindowname "$window" >/dev/null 2>&1' 60 || fail "Esc did not close the window"
    if [ "$(said "dibuja la GPU")" = 0 ]; then
        closed_when="(the window went while the GPU was being prepared)"
    else
        closed_when="(the GPU was ready before the window went)"
    fi
    if ! wait_for '! kill -0 "$app" 2>/dev/null' 120; then
        fail "Esc did not end the program (hung while letting the GPU go?)"
        kill "$app" 2>/dev/null
        app=""
        return
    fi
    local exit_status=0
    wait "$app" || exit_status=$?
    app=""
    [ "$exit_status" = 0 ] || fail "exit status $exit_status after Esc"
}

start automatic RIVAROZ_RENDERER=verbose &&
    {
        wait_for '[ "$(said "dibuja la CPU")" -ge 1 ]' 60 || fail "never said which renderer draws"
        err | grep -q "^RIVAROZ: dibuja la CPU: llvmpipe.* es un rasterizador por software" ||
            fail "llvmpipe through WGL was not taken for a software rasteriser"
        end_with_escape
        [ "$status" = 0 ] && echo "ok   left to choose: $(err | grep -m1 "^RIVAROZ: ")"
    }

# Mesa's own shader cache off: the GPU is prepared from nothing, which takes
# longer than the window takes to open, and the window is closed at once.
before=$status
start preparing MESA_SHADER_CACHE_DISABLE=true RIVAROZ_RENDERER=gpu,verbose &&
    {
        end_with_escape
        [ "$(said "dibuja la CPU")" = 0 ] || fail "the GPU path fell back to the CPU"
        [ "$status" = "$before" ] && echo "ok   forced, closed at once: status 0 $closed_when"
    }

before=$status
start on_gpu RIVAROZ_RENDERER=gpu,verbose &&
    {
        wait_for '[ "$(said "dibuja la GPU")" -ge 1 ]' 120 || fail "never said it drew on the GPU"
        # The GPU is ready: the pictures logged from the next on are its own.
        mark=$(logged)
        wait_for '[ "$(logged)" -gt $((mark + 1)) ]' 120 || fail "no picture once the GPU was ready"
        not_black
        end_with_escape
        [ "$(said "dibuja la CPU")" = 0 ] || fail "the GPU path fell back to the CPU"
        ls "$cache_folder"/programas-*.bin >/dev/null 2>&1 || fail "no programs kept in $cache_folder"
        [ "$status" = "$before" ] && echo "ok   forced: $(err | grep -m1 "dibuja la GPU")"
    }

before=$status
start without_core MESA_GL_VERSION_OVERRIDE=3.0 RIVAROZ_RENDERER=gpu &&
    {
        wait_for '[ "$(logged)" -ge 2 ]' 120 || fail "no picture logged"
        # Said from the GPU path's own thread, where the context is made
        # while the CPU draws; the CPU then draws on with nothing more said.
        wait_for '[ "$(said "")" -ge 1 ]' 60 || fail "nothing said on stderr"
        mark=$(logged)
        wait_for '[ "$(logged)" -ge $((mark + 2)) ]' 120 || fail "the CPU does not draw on"
        lines=$(said "")
        [ "$lines" = 1 ] || fail "$lines lines on stderr, not one"
        err | grep -q "^RIVAROZ: .*3\.3 core.*; dibuja la CPU$" ||
            fail "the line does not name the missing OpenGL 3.3 core context"
        not_black
        end_with_escape
        [ "$status" = "$before" ] && echo "ok   no 3.3 core context: $(err | grep -m1 "^RIVAROZ: ")"
    }

# The same let-go without the race: held while being prepared, and after
# drawing on a render thread.
timeout 300 wine "$bin/gpu_release_check.exe" || status=1

[ "$status" = 0 ] && echo "passed"
exit "$status"
