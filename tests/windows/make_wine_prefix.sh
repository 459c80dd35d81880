#!/bin/bash
# Makes the Wine prefix that the tests under Wine copy for each fresh prefix
# they need (RIVAROZ_WINE_PREFIX_TEMPLATE): wineboot once, not once a test.
#
#   make_wine_prefix.sh <prefix dir>
set -euo pipefail

if [ $# -ne 1 ]; then
    sed -n '2,5p' "$0" >&2
    exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine_env.sh"
target=$1
unset RIVAROZ_WINE_PREFIX_TEMPLATE
# Made aside and moved into place whole: a prefix left half-made by a failure
# is never copied.
mkdir -p "$(dirname "$target")"
rm -rf "$target" "$target.new"
trap 'wine_stop; rm -rf "$target.new"' EXIT
wine_start_display
wine_make_prefix "$target.new" 120
wine_stop
trap 'rm -rf "$target.new"' EXIT
if [ ! -f "$target.new/system.reg" ] || [ ! -d "$target.new/drive_c/windows/system32" ]; then
    echo "FAIL wineboot made no prefix in $target.new"
    exit 1
fi
mv "$target.new" "$target"
echo "ok   a Wine prefix to copy, in $target"
