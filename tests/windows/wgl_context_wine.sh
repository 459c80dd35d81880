#!/bin/bash
# The WGL context of the fractal programs under Wine, drawn with through the
# host's Mesa (wgl_context_check.exe): once as it comes, and once with Mesa
# told to offer nothing beyond OpenGL 3.0, when it must be refused with a
# reason.
#
#   wgl_context_wine.sh <x86_64 cross build bin dir>
#
# Uses $DISPLAY when set, otherwise starts Xvfb on a free display. Exits
# non-zero when a check fails.
set -euo pipefail

if [ $# -ne 1 ]; then
    sed -n '2,10p' "$0" >&2
    exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine_env.sh"
check="$(cd "$1" && pwd)/wgl_context_check.exe"
if [ ! -f "$check" ]; then
    echo "FAIL no $check in the cross build"
    exit 1
fi

work_dir=$(mktemp -d /tmp/rivaroz-wgl.XXXXXX)
trap 'wine_stop; rm -rf "$work_dir"' EXIT
wine_start_display
wine_make_prefix "$work_dir/prefix"

status=0
timeout 120 wine "$check" || status=1
# The override reaches the host's Mesa through Wine's environment.
MESA_GL_VERSION_OVERRIDE=3.0 timeout 120 wine "$check" --expect-refusal || status=1
exit "$status"
