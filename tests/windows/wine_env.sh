# Shell functions for running the Windows build under Wine in a virtual X
# display, sourced by run_wine_tests.sh and bench/windows_startup.sh.
#
#   wine_start_display    starts Xvfb on a free display unless DISPLAY is set,
#                         of WINE_SCREEN_SIZE (1024x768 if not set)
#   wine_make_prefix DIR [DPI] [managed]
#                         makes a fresh 64-bit prefix in DIR and exports it;
#                         DPI sets the display's logical resolution (96 if not);
#                         "managed" leaves its windows and their title bars to
#                         the display's window manager (for a session that has
#                         one), so that a window's X size is its client area's.
#                         A copy of RIVAROZ_WINE_PREFIX_TEMPLATE when that
#                         names a prefix made here (make_wine_prefix.sh), as
#                         wineboot takes many seconds
#   wine_stop             ends Wine and the display started here
#   wine_session_unless_given DIR
#                         keeps $WINEPREFIX and $DISPLAY when both are set
#                         (run_wine_tests.sh's); otherwise starts a display and
#                         makes a prefix of 96 DPI in DIR, which
#                         wine_stop_own_session ends. Exits 77 without Xvfb
#   wine_empty_pictures   empties the prefix's own Pictures folder (a folder,
#                         not a link to the user's) and prints its path

WINE_XVFB_PID=""

wine_start_display() {
    if [ -n "${DISPLAY:-}" ]; then
        return 0
    fi
    # Xvfb picks a free display itself and writes its number to fd 3.
    local number_file
    number_file=$(mktemp /tmp/rivaroz-xvfb.XXXXXX)
    Xvfb -displayfd 3 -screen 0 "${WINE_SCREEN_SIZE:-1024x768}x24" -nolisten tcp -noreset 3>"$number_file" >/dev/null 2>&1 &
    WINE_XVFB_PID=$!
    local tries=0
    while [ ! -s "$number_file" ]; do
        tries=$((tries + 1))
        if [ "$tries" -gt 100 ] || ! kill -0 "$WINE_XVFB_PID" 2>/dev/null; then
            echo "Xvfb did not start" >&2
            rm -f "$number_file"
            return 1
        fi
        sleep 0.1
    done
    export DISPLAY=":$(tr -d '[:space:]' <"$number_file")"
    rm -f "$number_file"
}

# Without a window manager Wine must draw the title bars itself (Decorated),
# leave windows unmanaged (hiding one otherwise stalls) and not rely on
# WM_TAKE_FOCUS (activation otherwise sticks after a window is hidden).
wine_make_prefix() {
    local managed=N
    [ "${3:-}" = managed ] && managed=Y
    export WINEPREFIX="$1"
    export WINEARCH=win64
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml="
    mkdir -p "$WINEPREFIX"
    if [ -n "${RIVAROZ_WINE_PREFIX_TEMPLATE:-}" ] && [ -f "$RIVAROZ_WINE_PREFIX_TEMPLATE/system.reg" ]; then
        cp -a "$RIVAROZ_WINE_PREFIX_TEMPLATE/." "$WINEPREFIX/"
    else
        wineboot -i >/dev/null 2>&1
        wineserver -w
    fi
    local settings="$WINEPREFIX/settings.reg"
    printf '%s\r\n' 'Windows Registry Editor Version 5.00' '' \
        '[HKEY_CURRENT_USER\Software\Wine\X11 Driver]' \
        "\"Decorated\"=\"$managed\"" "\"Managed\"=\"$managed\"" '"UseTakeFocus"="N"' '' \
        '[HKEY_CURRENT_USER\Control Panel\Desktop]' \
        "\"LogPixels\"=dword:$(printf '%08x' "${2:-96}")" '' >"$settings"
    wine reg import "$(winepath -w "$settings" 2>/dev/null)" >/dev/null 2>&1
    wineserver -w
}

wine_stop() {
    if [ -n "${WINEPREFIX:-}" ]; then
        wineserver -k 2>/dev/null || true
        wineserver -w 2>/dev/null || true
    fi
    if [ -n "$WINE_XVFB_PID" ]; then
        kill "$WINE_XVFB_PID" 2>/dev/null || true
        wait "$WINE_XVFB_PID" 2>/dev/null || true
        WINE_XVFB_PID=""
    fi
}

WINE_OWN_SESSION=0

wine_session_unless_given() {
    if [ -n "${WINEPREFIX:-}" ] && [ -n "${DISPLAY:-}" ]; then
        return 0
    fi
    command -v Xvfb >/dev/null || { echo "skipped: Xvfb not installed"; exit 77; }
    WINE_OWN_SESSION=1
    unset DISPLAY
    wine_start_display || return 1
    wine_make_prefix "$1" 96
}

wine_stop_own_session() {
    if [ "$WINE_OWN_SESSION" = 1 ]; then wine_stop; fi
}

wine_empty_pictures() {
    local pictures
    pictures="$WINEPREFIX/drive_c/users/$(id -un)/Pictures"
    [ -L "$pictures" ] && rm "$pictures"
    rm -rf "$pictures"
    mkdir -p "$pictures"
    echo "$pictures"
}
