#!/bin/bash
# Runs a test program ($1, its arguments after) on an X server of its own,
# where Mesa gives OpenGL contexts (llvmpipe): Xvfb picks a free display and
# says which on fd 3, so runs side by side never clash.
set -u
command -v Xvfb >/dev/null || { echo "skipped: Xvfb not installed"; exit 77; }
work=$(mktemp -d /tmp/rivaroz-gpu.XXXXXX)
xvfb=
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 600); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.05
done
[ -s "$work/display" ] || { echo "FAIL: Xvfb chose no display"; cat "$work/xvfb.log"; exit 1; }
# A cache folder of its own: the programs the run keeps go with it.
DISPLAY=":$(tr -d '[:space:]' <"$work/display")" QT_QPA_PLATFORM=xcb XDG_CACHE_HOME="$work/cache" \
    XDG_RUNTIME_DIR="$work" "$@"
