#!/bin/bash
# Prints the close-up check of the eleven fractals: 200 wheel notches towards
# the surface at four points of the picture and 200 back, the edge energy and
# histogram width of each finished still beside the starting view's.
# Usage: fractals/bench/close_up.sh [build-dir] [bench_close_up options]
set -eu
build=${1:-/tmp/build-fractals}
shift || true
bench="$build/bin/bench_close_up"
[ -x "$bench" ] || { echo "no $bench: build the project first"; exit 1; }
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
"$bench" "$@"
