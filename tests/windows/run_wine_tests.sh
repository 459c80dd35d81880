#!/bin/bash
# Cross-builds the Windows program and its test helpers with mingw-w64
# (cross_build.sh), then drives it under Wine in a fresh prefix and a virtual
# display.
#
#   run_wine_tests.sh <linux build dir>
#       builds into <linux build dir>/windows/win64 and runs the checks
#   run_wine_tests.sh --cross-build <x86_64 cross build dir>
#       runs the checks on an existing cross build
#   run_wine_tests.sh --build-only-i686 <linux build dir>
#       builds the 32-bit launcher into <linux build dir>/windows/win32; 32-bit
#       Windows programs cannot run on these machines
#
# Uses $DISPLAY when set, otherwise starts Xvfb on a free display. Exits
# non-zero when the build or any check fails, 77 when all passed but one
# could not run here.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
. "$here/wine_env.sh"

usage() {
    sed -n '2,16p' "$0" >&2
    exit 2
}

# A GUI program that needs no DLL beyond Windows' own.
check_executable() {
    local exe="$1" failed=0 dlls
    local headers
    headers=$(x86_64-w64-mingw32-objdump -p "$exe")
    if grep -q "Subsystem.*(Windows GUI)" <<<"$headers"; then
        echo "ok   RIVAROZ1.exe is a GUI-subsystem program"
    else
        echo "FAIL RIVAROZ1.exe is not a GUI-subsystem program"; failed=1
    fi
    dlls=$(sed -n 's/^\s*DLL Name: //p' <<<"$headers" | tr 'A-Z' 'a-z' | sort | tr '\n' ' ')
    if [ "$dlls" = "gdi32.dll kernel32.dll msvcrt.dll user32.dll " ]; then
        echo "ok   RIVAROZ1.exe needs only Windows' own DLLs ($dlls)"
    else
        echo "FAIL RIVAROZ1.exe needs other DLLs: $dlls"; failed=1
    fi
    echo "     RIVAROZ1.exe is $(stat -c %s "$exe") bytes"
    return "$failed"
}

# The fractal programs ship as they are too: zlib and the compiler's runtime
# are inside them, not DLLs beside them.
check_fractals_alone() {
    local exe dlls failed=0
    for exe in "$@"; do
        dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z')
        if grep -E '^(zlib|lib)' <<<"$dlls" >/dev/null; then
            echo "FAIL $(basename "$exe") needs DLLs that do not come with Windows:" $(grep -E '^(zlib|lib)' <<<"$dlls")
            failed=1
        fi
    done
    [ "$failed" -eq 1 ] || echo "ok   the $# fractal programs need no zlib or runtime DLL beside them"
    return "$failed"
}

work_dir=""
clean_up() {
    wine_stop
    if [ -n "$work_dir" ]; then rm -rf "$work_dir"; fi
}

run_checks() {
    local cross="$1"
    work_dir=$(mktemp -d /tmp/rivaroz-wine.XXXXXX)
    trap clean_up EXIT

    check_executable "$cross/bin/RIVAROZ1.exe" || status=1
    wine_start_display
    echo "preparing a fresh Wine prefix at 120 DPI on display $DISPLAY"
    # Not 96 DPI, where a twip is exactly 15 pixels: the launcher must convert
    # through the display's resolution, as the checks do.
    wine_make_prefix "$work_dir/prefix" 120

    # The launcher and the launch check run from folders of their own, where
    # the tests put bundled programs beside them.
    local drive_c="$WINEPREFIX/drive_c"
    mkdir -p "$drive_c/rivaroz" "$drive_c/rivaroz-check-bin" "$drive_c/stub-records"
    cp "$cross/bin/RIVAROZ1.exe" "$drive_c/rivaroz/"
    # The fractal programs ship beside it; the build makes all eleven.
    local fractals=("$cross"/bin/doda*.exe)
    if [ "${#fractals[@]}" -eq 11 ] && [ -e "${fractals[0]}" ]; then
        cp "${fractals[@]}" "$drive_c/rivaroz/"
        check_fractals_alone "${fractals[@]}" || status=1
    else
        echo "FAIL the build has no eleven fractal programs beside RIVAROZ1.exe: ${fractals[*]}"
        status=1
    fi
    cp "$cross/bin/launch_program_check.exe" "$drive_c/rivaroz-check-bin/"
    export RIVAROZ_STUB_RECORDS='C:\stub-records'
    local stub
    stub=$(winepath -w "$cross/bin/record_start_win32.exe")
    timeout 120 wine 'C:\rivaroz-check-bin\launch_program_check.exe' "$stub" || status=1
    timeout 300 wine "$cross/bin/rivaroz_wine_driver.exe" 'C:\rivaroz\RIVAROZ1.exe' "$stub" || status=1
    # A fractal program saves a picture at a size chosen in its save dialog.
    # A case it cannot run here is a skip, which fails a run that requires
    # every test.
    local save_status=0
    timeout 300 "$source_dir/fractals/tests/windows_save_end_to_end.sh" "$cross/bin" || save_status=$?
    case "$save_status" in
        0) ;;
        77) skipped=1 ;;
        *) status=1 ;;
    esac
    # A saved picture named on a fractal program's command line opens its view.
    timeout 300 "$source_dir/fractals/tests/windows_view_end_to_end.sh" "$cross/bin" || status=1
    # The point cloud, drawn, paused, turned, switched and ended.
    timeout 300 "$source_dir/fractals/tests/windows_point_cloud_end_to_end.sh" "$cross/bin" || status=1
    # A fractal program driven with the mouse, from a folder of its own (the
    # launcher's checks put stand-ins in its place); the pictures it compares
    # stay in the build for a person to look at.
    local pictures="$cross/fractal_explorer_pictures"
    rm -rf "$pictures" && mkdir -p "$pictures" "$drive_c/fractal-explorer"
    cp "$cross/bin/doda0.exe" "$cross/bin/doda6.exe" "$drive_c/fractal-explorer/"
    timeout 300 wine "$cross/bin/fractal_explorer_check.exe" 'C:\fractal-explorer\doda0.exe' \
        'C:\fractal-explorer\doda6.exe' "$(winepath -w "$pictures" 2>/dev/null)" || status=1
    # A drag at 250 mouse moves a second keeps bringing new pictures.
    mkdir -p "$drive_c/fractal-drag"
    cp "$cross/bin/doda6.exe" "$drive_c/fractal-drag/"
    timeout 300 wine "$cross/bin/fractal_drag_check.exe" 'C:\fractal-drag\doda6.exe' || status=1
    # A grown fractal window has painted its picture over all of it by the
    # time the call that grew it returns.
    timeout 120 wine "$cross/bin/grown_window_check.exe" || status=1
}

status=0
skipped=0
case "${1:-}" in
    --build-only-i686)
        [ $# -eq 2 ] || usage
        # The launcher alone: its helpers would only run under a 32-bit Wine,
        # and the fractal renderer is the same code as in the 64-bit build.
        "$here/cross_build.sh" i686 "$2/windows/win32" -DRIVAROZ_BUILD_TESTS=OFF -DRIVAROZ_BUILD_FRACTALS=OFF || exit 1
        headers=$(i686-w64-mingw32-objdump -p "$2/windows/win32/bin/RIVAROZ1.exe")
        if ! grep -q "Subsystem.*(Windows GUI)" <<<"$headers"; then
            echo "FAIL the 32-bit RIVAROZ1.exe is not a GUI-subsystem program"
            exit 1
        fi
        echo "ok   the 32-bit RIVAROZ1.exe builds, a GUI-subsystem program"
        ;;
    --cross-build)
        [ $# -eq 2 ] || usage
        run_checks "$(cd "$2" && pwd)"
        ;;
    -*|"")
        usage
        ;;
    *)
        [ $# -eq 1 ] || usage
        "$here/cross_build.sh" x86_64 "$1/windows/win64" || exit 1
        run_checks "$(cd "$1/windows/win64" && pwd)"
        ;;
esac
[ "$status" -ne 0 ] || [ "$skipped" -eq 0 ] || exit 77
exit "$status"
