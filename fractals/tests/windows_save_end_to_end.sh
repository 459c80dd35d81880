#!/bin/bash
# "Guardar imagen…" in a Windows fractal program under Wine, driven as a user
# would: a right click opens the menu, the item opens the system's save
# dialog, a larger size is chosen among its file types and Enter saves. The
# file must be a whole PNG of that size in Pictures with its text chunks, and
# nothing else may be left there. Then a disk too small for the picture: the
# failure is reported in a message box and no file stays.
#
#   windows_save_end_to_end.sh <folder with doda6.exe and message_box_text.exe> [screenshot folder]
#
# Uses $WINEPREFIX and $DISPLAY when both are set (as run_wine_tests.sh does),
# otherwise makes its own prefix and virtual display. Exits 77 (skipped) when
# Wine or the X tools are missing, and, after every other check has passed,
# when the full disk cannot be made here (mounting needs root).
set -u
bin=$1
shots=${2:-}
here=$(cd "$(dirname "$0")" && pwd)

for tool in wine xdotool import identify python3; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool not installed"; exit 77; }
done
. "$here/../../tests/windows/wine_env.sh"
. "$here/../../tests/e2e/wait_for.sh"

work=$(mktemp -d /tmp/fractal-save.XXXXXX)
small_disk=""
app=""
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null
    [ -n "$small_disk" ] && umount "$small_disk" 2>/dev/null
    wine_stop_own_session
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

wine_session_unless_given "$work/prefix" || fail "no virtual display"

# Pictures as Wine sees it; a folder of the prefix's own, not the user's home.
pictures=$(wine_empty_pictures)

# The program's X windows: the main one, its menu, its dialogs.
visible_windows() { xdotool search --onlyvisible --classname 'doda6.exe' 2>/dev/null | wc -l; }
shot() { [ -n "$shots" ] && import -window root "$shots/$1.png" 2>/dev/null; }

mkdir -p "$work/program"
cp "$bin/doda6.exe" "$work/program/"
wine "$work/program/doda6.exe" >"$work/wine.log" 2>&1 &
app=$!
window=$(wait_for_window '^Fractal Kortiva$' 30) || fail "no window titled 'Fractal Kortiva'"
eval "$(xdotool getwindowgeometry --shell "$window")"
centre_x=$((X + WIDTH / 2))
centre_y=$((Y + HEIGHT / 2))

# open_save_dialog: right click, the item above "Salir", and the dialog.
open_save_dialog() {
    local before
    before=$(visible_windows)
    xdotool mousemove "$centre_x" "$centre_y" click 3
    wait_for '[ "$(visible_windows)" -gt "$before" ]' 5 || fail "a right click opened no menu"
    shot "$1-menu"
    xdotool key Up Up Up Up Return  # Salir, Copiar imagen, Abrir vista…, then Guardar imagen…
    local dialog
    dialog=$(wait_for_window '^Guardar imagen$' 10) || fail "Guardar imagen… opened no dialog"
    # Its keys go where the input focus is: on the dialog once it is ready.
    wait_for '[ "$(xdotool getwindowfocus -f 2>/dev/null)" = "$dialog" ]' 10 ||
        fail "the dialog does not take the keyboard"
    watch_title
}

# watch_title: every change of the window's title, as X reports it, from now
# on; a save that ends between two polls still leaves its progress here.
titles=$work/titles
title_watch=""
watch_title() {
    : >"$titles"
    xprop -spy -id "$window" _NET_WM_NAME >"$titles" 2>/dev/null &
    title_watch=$!
    wait_for '[ -s "$titles" ]' 10 || fail "the window's title cannot be watched"
}

# wait_saved: the title showed progress, then the window's own title again.
wait_saved() {
    local done_saving='awk "/guardando imagen/ { seen = 1; next } seen && /= \"Fractal Kortiva\"\$/ { found = 1 } END { exit !found }" "$titles"'
    wait_for "$done_saving" 120 || {
        grep -q "guardando imagen" "$titles" || fail "no progress in the title while saving"
        fail "the title stays '$(xdotool getwindowname "$window" 2>/dev/null)' after saving"
    }
    kill "$title_watch" 2>/dev/null
    wait "$title_watch" 2>/dev/null || true
    [ "$(xdotool getwindowname "$window" 2>/dev/null)" = "Fractal Kortiva" ] ||
        fail "the title is '$(xdotool getwindowname "$window" 2>/dev/null)' after saving"
}

# The file types are the sizes: from the name, Tab to them, Down once for
# 1920 x 1080.
open_save_dialog larger
xdotool key Tab Down
shot larger-dialog
xdotool key Return
wait_saved
saved=("$pictures"/*)
[ "${#saved[@]}" = 1 ] && [ -f "${saved[0]}" ] || fail "not one file in Pictures: ${saved[*]}"
name=$(basename "${saved[0]}")
[[ $name =~ ^Fractal\ Kortiva\ [0-9]{4}-[0-9]{2}-[0-9]{2}\ [0-9]{2}\.[0-9]{2}\.[0-9]{2}\.png$ ]] ||
    fail "unexpected name '$name'"
[ "$(identify -format '%m %w %h' "${saved[0]}")" = "PNG 1920 1080" ] ||
    fail "not a 1920x1080 PNG: $(identify "${saved[0]}" 2>&1)"
# Every chunk's CRC, the image data inflated to its full size, the texts.
python3 - "${saved[0]}" <<'PY' || fail "not a whole PNG with its texts"
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "signature"
at, image, texts, kinds = 8, b"", {}, []
while at < len(data):
    length, kind = struct.unpack(">I4s", data[at:at + 8])
    body = data[at + 8:at + 8 + length]
    assert struct.unpack(">I", data[at + 8 + length:at + 12 + length])[0] == zlib.crc32(kind + body), kind
    kinds.append(kind)
    if kind == b"IDAT":
        image += body
    if kind == b"tEXt":
        key, value = body.split(b"\0", 1)
        texts[key.decode("latin-1")] = value.decode("latin-1")
    at += 12 + length
assert kinds[-1] == b"IEND" and kinds.index(b"tEXt") < kinds.index(b"IDAT"), kinds
width, height, depth, colour = struct.unpack(">IIBB", data[16:26])
channels = {2: 3, 6: 4}[colour]
assert len(zlib.decompress(image)) == height * (1 + width * channels * depth // 8), "image data"
assert texts.get("Title") == "Fractal Kortiva", texts
float(texts["Time"])
camera = texts["Camera"].split()
assert camera[0] == "eye" and camera[4] == "target" and len(camera) == 8, camera
[float(v) for v in camera[1:4] + camera[5:]]
print("  texts:", texts)
PY
echo "ok   Guardar imagen… at 1920 x 1080 saved '$name', a whole PNG with its texts"
rm -f "$pictures"/*

# A name typed with another picture format's extension: that format, or
# ".png" added (Wine's dialog adds the default extension), never PNG data
# under a JPEG's name.
open_save_dialog jpeg
xdotool key End shift+Home  # the name proposed, replaced
xdotool type --delay 20 hoxtel.jpg
xdotool key Return
wait_saved
if [ -f "$pictures/hoxtel.jpg" ]; then
    [ "$(identify -format '%m' "$pictures/hoxtel.jpg" 2>/dev/null)" = JPEG ] ||
        fail "hoxtel.jpg holds $(identify -format '%m' "$pictures/hoxtel.jpg" 2>&1) data"
    echo "ok   a name typed as hoxtel.jpg is saved as a JPEG under that name"
else
    [ "$(identify -format '%m' "$pictures/hoxtel.jpg.png" 2>/dev/null)" = PNG ] ||
        fail "neither hoxtel.jpg nor hoxtel.jpg.png: $(ls "$pictures")"
    echo "ok   a name typed as hoxtel.jpg is saved as a PNG named hoxtel.jpg.png"
fi
rm -f "$pictures"/*

# Esc while a picture is being drawn asks whether to wait for it; the box
# closed with OK keeps the window, and the picture is saved.
open_save_dialog leaving
xdotool key Tab Down Down Down  # 3840 x 2160
shot leaving-dialog
xdotool key Return
wait_for '[[ "$(xdotool getwindowname "$window" 2>/dev/null)" == *"guardando imagen"* ]]' 30 ||
    fail "no picture being saved"
xdotool mousemove "$centre_x" "$centre_y" click 1 key Escape
question=""
wait_for 'question=$(xdotool search --onlyvisible --name "^Fractal Kortiva$" 2>/dev/null | grep -vx "$window" | head -n 1); [ -n "$question" ]' 30 ||
    fail "Esc while saving asked nothing"
shot leaving-question
text=$(wine "$bin/message_box_text.exe" 'Fractal Kortiva' 2>/dev/null | tr -d '\r')
[[ $text == "Se está guardando una imagen. ¿Quiere esperar a que termine y salir después?"* ]] ||
    fail "the question is not the one asked: '$text'"
kill -0 "$app" 2>/dev/null || fail "the program ended without waiting for an answer"
wait_saved
[ "$(identify -format '%m %w %h' "$pictures"/*.png 2>/dev/null)" = "PNG 3840 2160" ] ||
    fail "the picture was not saved after staying: $(ls "$pictures")"
echo "ok   Esc while saving asks whether to wait for the picture, in Spanish"
rm -f "$pictures"/*

# A disk with no room for the picture: reported, nothing left behind.
if [ "$(id -u)" = 0 ] && mount -t tmpfs -o size=64k tmpfs "$pictures" 2>/dev/null; then
    small_disk=$pictures
    open_save_dialog full
    xdotool key Return
    wait_saved
    report=""
    for _ in $(seq 600); do
        report=$(xdotool search --onlyvisible --name '^Fractal Kortiva$' 2>/dev/null | grep -vx "$window" | head -n 1)
        [ -n "$report" ] && break
        sleep 0.1  # a bounded poll for the report
    done
    shot full-report
    [ -n "$report" ] || fail "a full disk was not reported"
    # Read from the box itself, which then is closed.
    text=$(wine "$bin/message_box_text.exe" 'Fractal Kortiva' 2>/dev/null | tr -d '\r')
    expected='No se pudo guardar la imagen C:\\users\\*\\Pictures\\Fractal Kortiva *.png: no queda espacio en el disco.'
    [[ $text == $expected ]] || fail "the report does not name the full disk: '$text'"
    left=$(ls -A "$pictures")
    [ -z "$left" ] || fail "a failed save left '$left' behind"
    echo "ok   a disk without room is reported and nothing is left on it"
else
    full_disk_skipped=1
fi

xdotool mousemove "$centre_x" "$centre_y" click 1 key Escape
wait_for '! kill -0 "$app" 2>/dev/null' 10 || fail "Esc did not end the program"
wait "$app"
status=$?
app=""
[ "$status" = 0 ] || fail "exit status $status after Esc"
if [ "${full_disk_skipped:-0}" = 1 ]; then
    echo "SKIP: the full disk was not tried: mounting a small tmpfs needs root"
    exit 77
fi
echo "passed"
