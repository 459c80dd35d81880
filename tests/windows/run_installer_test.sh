#!/bin/bash
# Builds the Windows installer and zip with CPack (NSIS, ZIP) from the
# mingw-w64 cross build, then installs, runs and removes RIVAROZ under Wine
# in a fresh prefix, as a user would.
#
#   run_installer_test.sh <linux build dir>
#       cross-builds into <linux build dir>/windows/win64 (shared with
#       run_wine_tests.sh) and packages into .../win64/packages
#   run_installer_test.sh --cross-build <x86_64 cross build dir>
#       packages and tests an existing cross build
#
# The prefix sees this machine's fonts but Lobster Two and Dancing Script, as
# a Windows machine has neither. Uses $DISPLAY when set, otherwise starts
# Xvfb. Exits non-zero when the build, the packages or any check fails.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
. "$here/wine_env.sh"

usage() {
    sed -n '2,14p' "$0" >&2
    exit 2
}

status=0
pass() { echo "ok   $*"; }
fail() { echo "FAIL $*"; status=1; }
seconds_since() { echo "$(( $(date +%s%N) / 1000000 - $1 ))" | awk '{ printf "%.1f s", $1 / 1000 }'; }
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# package <cross build dir>: sets $installer and $zip.
package() {
    local cross="$1" out="$1/packages" started
    rm -rf "$out"
    mkdir -p "$out"
    local generator
    for generator in NSIS ZIP; do
        started=$(now_ms)
        if ! (cd "$cross" && cpack -G "$generator" -B "$out") >"$out/$generator.log" 2>&1; then
            tail -n 30 "$out/$generator.log"
            fail "cpack -G $generator (log: $out/$generator.log)"
            return 1
        fi
        echo "     cpack -G $generator took $(seconds_since "$started")"
    done
    installer=$(ls "$out"/RIVAROZ-*-win64.exe 2>/dev/null | head -n 1)
    zip=$(ls "$out"/RIVAROZ-*-win64.zip 2>/dev/null | head -n 1)
    if [ -z "$installer" ] || [ -z "$zip" ]; then
        fail "cpack made RIVAROZ-<version>-win64.exe and .zip (made: $(ls "$out"))"
        return 1
    fi
    pass "cpack made $(basename "$installer") ($(stat -c %s "$installer") bytes) and $(basename "$zip") ($(stat -c %s "$zip") bytes)"
}

# The programs every package carries, in one folder.
expected_files() {
    { printf '%s\n' RIVAROZ1.exe LICENSE.txt LobsterTwo-OFL.txt DancingScript-OFL.txt; sed 's/$/.exe/' "$cross/fractal_programs.txt"; } | sort
}

check_zip() {
    local top listed unpacked="$work_dir/zip"
    top=$(basename "$zip" .zip)
    mkdir -p "$unpacked"
    (cd "$unpacked" && cmake -E tar xf "$zip")
    listed=$(cd "$unpacked" && find . -type f | sed 's|^\./||' | sort)
    if [ "$listed" = "$(expected_files | sed "s|^|$top/|" | sort)" ]; then
        pass "the zip holds the launcher, the eleven fractal programs and the licences in $top/, nothing else"
    else
        fail "the zip's files: $(tr '\n' ' ' <<<"$listed")"
    fi
    if cmp -s "$unpacked/$top/LICENSE.txt" "$cross/packaging/windows/LICENSE.txt"; then
        pass "its LICENSE.txt is the project's licence"
    else
        fail "its LICENSE.txt is not the project's licence"
    fi
}

# The installer's own make-up, read from the NSIS script CPack wrote.
check_installer_script() {
    local script="$cross/packages/_CPack_Packages/win64/NSIS/project.nsi"
    if grep -q '^ *Target amd64-unicode' "$script" && grep -Eq 'MUI_PAGE_LICENSE.*LICENSE\.txt' "$script"; then
        pass "the installer is 64-bit and shows the licence page"
    else
        fail "the installer script has no 64-bit target or no licence page ($script)"
    fi
}

work_dir=""
clean_up() {
    wine_stop
    if [ -n "$work_dir" ]; then rm -rf "$work_dir"; fi
}

run_checks() {
    cross="$1"
    work_dir=$(mktemp -d /tmp/rivaroz-installer.XXXXXX)
    trap clean_up EXIT
    package "$cross" || return 1
    check_zip
    check_installer_script

    # This machine's fonts without the stand-ins, and Wine's menu entries for
    # the shortcuts in a folder of the test's own, not the user's menu.
    # Wine reads the font folders themselves, so those holding a stand-in are
    # left out of the list.
    {
        echo '<?xml version="1.0"?>'
        echo '<fontconfig>'
        comm -23 <(fc-list -f '%{file}\n' | xargs -r -n1 dirname | sort -u) \
                 <(for face in 'Lobster Two' 'Dancing Script'; do fc-list -f '%{file}\n' "$face"; done |
                       xargs -r -n1 dirname | sort -u) |
            sed 's|.*|  <dir>&</dir>|'
        echo "  <cachedir>$work_dir/fontconfig</cachedir>"
        echo '</fontconfig>'
    } >"$work_dir/fonts.conf"
    export FONTCONFIG_FILE="$work_dir/fonts.conf"
    export XDG_DATA_HOME="$work_dir/xdg-data" XDG_CONFIG_HOME="$work_dir/xdg-config"
    wine_start_display
    local started
    started=$(now_ms)
    # Booted here, not copied: wineboot lists the fonts it finds in the
    # prefix's registry, and a copied prefix would list the stand-ins.
    RIVAROZ_WINE_PREFIX_TEMPLATE="" wine_make_prefix "$work_dir/prefix" 120
    echo "     a fresh prefix at 120 DPI on display $DISPLAY took $(seconds_since "$started")"

    timeout 60 wine "$cross/bin/embedded_fonts_check.exe" || status=1

    local drive_c="$WINEPREFIX/drive_c"
    local folder="$drive_c/Program Files/RIVAROZ"
    local shortcuts="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/RIVAROZ"
    local key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\RIVAROZ'

    echo
    echo "== silent install"
    started=$(now_ms)
    if timeout 120 wine "$installer" /S; then
        wineserver -w
        pass "$(basename "$installer") /S ends with status 0 after $(seconds_since "$started")"
    else
        fail "$(basename "$installer") /S failed"
        return 1
    fi
    local installed
    installed=$(cd "$folder" 2>/dev/null && ls | grep -v '^Uninstall\.exe$' | sort || true)
    if [ "$installed" = "$(expected_files)" ] && [ -f "$folder/Uninstall.exe" ]; then
        pass "Program Files\\RIVAROZ holds the launcher, the eleven programs, the licences and Uninstall.exe"
    else
        fail "Program Files\\RIVAROZ holds: $(tr '\n' ' ' <<<"$installed")"
    fi
    local differing
    if differing=$(diff -r -q -x Uninstall.exe "$folder" "$work_dir/zip/$(basename "$zip" .zip)"); then
        pass "the installed files are the zip's"
    else
        fail "the installed files differ from the zip's: $differing"
    fi
    if [ -f "$shortcuts/RIVAROZ.lnk" ] && [ -f "$shortcuts/Uninstall.lnk" ]; then
        pass "the Start menu has RIVAROZ\\RIVAROZ and RIVAROZ\\Uninstall"
    else
        fail "no Start-menu shortcuts in $shortcuts: $(ls "$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs" 2>&1)"
    fi

    timeout 120 wine "$cross/bin/installed_program_check.exe" 'C:\Program Files\RIVAROZ' \
        'C:\ProgramData\Microsoft\Windows\Start Menu\Programs\RIVAROZ\RIVAROZ.lnk' || status=1
    wineserver -w

    echo
    echo "== silent uninstall"
    started=$(now_ms)
    # The uninstaller copies itself away and runs from there: wait for every
    # program of the prefix to end.
    if timeout 120 wine 'C:\Program Files\RIVAROZ\Uninstall.exe' /S && timeout 120 wineserver -w; then
        pass "Uninstall.exe /S ends after $(seconds_since "$started")"
    else
        fail "Uninstall.exe /S failed"
    fi
    if [ ! -e "$folder" ]; then
        pass "Program Files\\RIVAROZ is gone"
    else
        fail "left in Program Files\\RIVAROZ: $(ls -A "$folder" | tr '\n' ' ')"
    fi
    if [ ! -e "$shortcuts" ]; then
        pass "the Start-menu folder is gone"
    else
        fail "left in the Start menu: $(ls -A "$shortcuts" | tr '\n' ' ')"
    fi
    if ! wine reg query "$key" >/dev/null 2>&1 && wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' >/dev/null 2>&1; then
        pass "the installed programs list no longer has RIVAROZ"
    else
        fail "$key is still there"
    fi
    if ! wine reg query 'HKLM\Software\The RIVAROZ developers' >/dev/null 2>&1; then
        pass "no registry key of the program is left"
    else
        fail "HKLM\\Software\\The RIVAROZ developers is still there"
    fi
}

case "${1:-}" in
    --cross-build)
        [ $# -eq 2 ] || usage
        run_checks "$(cd "$2" && pwd)" || status=1
        ;;
    -*|"")
        usage
        ;;
    *)
        [ $# -eq 1 ] || usage
        "$here/cross_build.sh" x86_64 "$1/windows/win64" || exit 1
        run_checks "$(cd "$1/windows/win64" && pwd)" || status=1
        ;;
esac
echo
[ "$status" -eq 0 ] && echo "installer checks passed" || echo "installer checks FAILED"
exit "$status"
