#!/usr/bin/env bash
# Runs the real programs where no display can be opened: each must end with
# one Spanish line and status 1 instead of aborting, and must answer --help,
# --version and a wrong option without any display, and fail aloud when the
# answer cannot be written.
# Usage: run_without_display.sh VERSION PROGRAM...
set -u
version=$1; shift

work=$(mktemp -d /tmp/rivaroz-startup.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"

unused_display=""
for n in $(seq 150 199); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then unused_display=":$n"; break; fi
done

failures=0
fail() { echo "FAIL - $*"; failures=$((failures + 1)); }

# run_case PROGRAM STATUS STDOUT STDERR [VAR=VALUE...]: runs PROGRAM with only
# the given variables and checks its exit status and both outputs exactly.
run_case() {
  local program=$1 status=$2 expected_out=$3 expected_err=$4; shift 4
  local arguments=() variables=()
  for item in "$@"; do
    case $item in *=*) variables+=("$item") ;; *) arguments+=("$item") ;; esac
  done
  local what="$(basename "$program") ${arguments[*]:-} [${variables[*]:-}]"
  env -i PATH="$PATH" HOME="$HOME" "${variables[@]}" "$program" "${arguments[@]}" >"$work/out" 2>"$work/err"
  local got=$? before=$failures
  [ "$got" -eq "$status" ] || fail "$what: exit status $got, expected $status"
  [ "$(cat "$work/out")" = "$expected_out" ] || fail "$what: stdout was [$(cat "$work/out")], expected [$expected_out]"
  [ "$(cat "$work/err")" = "$expected_err" ] || fail "$what: stderr was [$(cat "$work/err")], expected [$expected_err]"
  [ "$failures" -eq "$before" ] && echo "ok   - $what"
}

for program in "$@"; do
  name=$(basename "$program")
  run_case "$program" 1 "" \
    "$name: no hay ninguna pantalla indicada: ni DISPLAY ni WAYLAND_DISPLAY están definidas."
  if [ -n "$unused_display" ]; then
    run_case "$program" 1 "" "$name: no se pudo abrir la pantalla \"$unused_display\"." DISPLAY="$unused_display"
  else
    fail "no unused X display number between 150 and 199"
  fi
  run_case "$program" 1 "" "$name: no se pudo abrir la pantalla \"rivaroz-none\"." \
    WAYLAND_DISPLAY=rivaroz-none XDG_RUNTIME_DIR="$work/runtime"
  # Wayland first, then X11; the launcher, which prefers XWayland, falls back
  # to Wayland when the X display does not open.
  run_case "$program" 1 "" "$name: no se pudo abrir la pantalla \"rivaroz-none\" ni la pantalla \"$unused_display\"." \
    WAYLAND_DISPLAY=rivaroz-none XDG_RUNTIME_DIR="$work/runtime" DISPLAY="$unused_display"
  run_case "$program" 1 "" "$name: no hay ninguna pantalla indicada: DISPLAY no está definida." QT_QPA_PLATFORM=xcb

  # QT_QPA_PLATFORM naming no platform this build has; the list of those it
  # has depends on the plugins installed.
  for platforms in bogus ';;'; do
    env -i PATH="$PATH" HOME="$HOME" QT_QPA_PLATFORM="$platforms" "$program" >"$work/out" 2>"$work/err"
    status=$?
    if [ "$status" -eq 1 ] && [ "$(wc -l <"$work/err")" -eq 1 ] && [ ! -s "$work/out" ] &&
       grep -qE "^$name: QT_QPA_PLATFORM=\"$platforms\" no nombra ninguna plataforma de las que hay: .*offscreen.*xcb" "$work/err"; then
      echo "ok   - $name [QT_QPA_PLATFORM=$platforms]"
    else
      fail "$name [QT_QPA_PLATFORM=$platforms]: status $status, errors [$(cat "$work/err")]"
    fi
  done

  run_case "$program" 0 "$name (RIVAROZ) versión $version" "" --version
  run_case "$program" 2 "" "$name: opción desconocida \"-platform\"; use QT_QPA_PLATFORM." -platform offscreen

  # An answer that cannot be written is an error, as in coreutils.
  env -i PATH="$PATH" HOME="$HOME" "$program" --help >/dev/full 2>"$work/err"
  status=$?
  [ "$status" -eq 1 ] && [ "$(cat "$work/err")" = "$name: no se pudo escribir la ayuda: no queda espacio en el dispositivo." ] &&
    echo "ok   - $name --help into a full device" ||
    fail "$name --help into a full device: status $status, errors [$(cat "$work/err")]"
  env -i PATH="$PATH" HOME="$HOME" "$program" --version >&- 2>"$work/err"
  status=$?
  [ "$status" -eq 1 ] && [ "$(cat "$work/err")" = "$name: no se pudo escribir la versión: la salida estándar está cerrada." ] &&
    echo "ok   - $name --version with standard output closed" ||
    fail "$name --version with standard output closed: status $status, errors [$(cat "$work/err")]"
  run_case "$program" 2 "" "$name: opción desconocida \"--bogus\"; las opciones válidas se ven con $name --help." --bogus

  env -i PATH="$PATH" HOME="$HOME" "$program" --help >"$work/out" 2>"$work/err"
  status=$?
  # Every line fits an 80-column terminal (counted in characters).
  # The fractal programs also take a saved picture to open; the launcher takes nothing else.
  usage="Uso: $name [opción]"
  [[ $name == doda* ]] && usage="$usage [IMAGEN]"
  if [ "$status" -eq 0 ] && [ "$(head -n 1 "$work/out")" = "$usage" ] && grep -q -- "--version" "$work/out" \
     && [ ! -s "$work/err" ] && [ "$(LC_ALL=C.UTF-8 wc -L <"$work/out")" -le 80 ]; then
    echo "ok   - $name --help"
  else
    fail "$name --help: status $status, output [$(cat "$work/out")], errors [$(cat "$work/err")]"
  fi

  # Offscreen needs no display: the program starts and keeps running.
  env -i PATH="$PATH" HOME="$HOME" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen \
    timeout 3 "$program" >"$work/out" 2>"$work/err"
  status=$?
  if [ "$status" -eq 124 ] && ! grep -q "pantalla" "$work/err"; then
    echo "ok   - $name runs on offscreen without a display"
  else
    fail "$name on offscreen: status $status (124 = still running when stopped), errors [$(cat "$work/err")]"
  fi
done

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
