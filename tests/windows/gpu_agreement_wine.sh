#!/bin/bash
# The GPU renderer's agreement with the CPU under Wine (gpu_agreement_check.exe,
# the same test as on Linux, its context made through WGL): every fractal the
# GPU draws, at three moments and from a user camera, at 320x240, drawn by the
# host's Mesa through Wine's opengl32 and compared with the CPU's picture.
#
#   gpu_agreement_wine.sh <x86_64 cross build bin dir> [gtest option...]
#
# Uses $DISPLAY when set, otherwise starts Xvfb on a free display. Exits
# non-zero when a case fails.
set -euo pipefail

if [ $# -lt 1 ]; then
    sed -n '2,10p' "$0" >&2
    exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine_env.sh"
check="$(cd "$1" && pwd)/gpu_agreement_check.exe"
shift
if [ ! -f "$check" ]; then
    echo "FAIL no $check in the cross build"
    exit 1
fi

work_dir=$(mktemp -d /tmp/rivaroz-gpu-agreement.XXXXXX)
trap 'wine_stop; rm -rf "$work_dir"' EXIT
wine_start_display
wine_make_prefix "$work_dir/prefix"
timeout 900 wine "$check" "$@"
