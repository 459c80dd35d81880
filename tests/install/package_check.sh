#!/usr/bin/env bash
# The Debian package as `cpack -G DEB` makes it from a build: its name, its
# control fields, its exact file list with owners and modes, stripped
# programs, the verdicts of lintian, desktop-file-validate and appstreamcli
# on what it holds, and its unpacked launcher starting its fractal program.
# Usage: package_check.sh <build dir> <source dir>
set -u
build=$1
source_dir=$2
for tool in cpack dpkg-deb lintian desktop-file-validate appstreamcli file; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
work=$(mktemp -d /tmp/rivaroz-package.XXXXXX)
trap 'rm -rf "$work"' EXIT

failures=0
check() {  # check "what" command...
  local what=$1; shift
  if "$@"; then echo "ok   - $what"; else echo "FAIL - $what"; failures=$((failures + 1)); fi
}

if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL - cpack -G DEB"
  exit 1
fi
debs=("$work"/out/*.deb)
deb=${debs[0]}
version=$(dpkg-deb -f "$deb" Version)
check "one package, named rivaroz_${version}_amd64.deb" test "${#debs[@]}-$(basename "$deb")" = "1-rivaroz_${version}_amd64.deb"
check "version $version is the project's, with a Debian revision" grep -qE '^1\.0\.0-[0-9]+$' <<<"$version"

field() { dpkg-deb -f "$deb" "$1"; }
# The package names in a relation field, one a line.
names() { field "$1" | tr ',|' '\n\n' | awk 'NF { print $1 }'; }
check "Package and Architecture" test "$(field Package)/$(field Architecture)" = "rivaroz/amd64"
# Computed from the programs' libraries, not written by hand.
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
  check "Depends on $library" grep -qxF "$library" <<<"$(names Depends)"
done
for font in fonts-liberation fonts-lobster fonts-dancingscript; do
  check "Recommends $font" grep -qxF "$font" <<<"$(names Recommends)"
done

# Every entry: owner, mode and path; directories end in "/".
dpkg-deb -c "$deb" | awk '{ sub(/^\.\//, "", $6); print $2, substr($1, 1, 10), $6 }' | sort -k3 >"$work/contents"
dirs=(usr/ usr/bin/ usr/libexec/ usr/libexec/rivaroz/ usr/share/ usr/share/applications/ usr/share/doc/
      usr/share/doc/rivaroz/ usr/share/icons/ usr/share/icons/hicolor/ usr/share/lintian/
      usr/share/lintian/overrides/ usr/share/man/ usr/share/man/man6/ usr/share/metainfo/)
programs=(usr/bin/rivaroz)
for name in $(cat "$build/fractal_programs.txt"); do
  programs+=("usr/libexec/rivaroz/$name.exe")
done
data=(usr/share/applications/org.rivaroz.Rivaroz.desktop usr/share/doc/rivaroz/changelog.Debian.gz
      usr/share/doc/rivaroz/copyright usr/share/lintian/overrides/rivaroz usr/share/man/man6/rivaroz.6.gz
      usr/share/metainfo/org.rivaroz.Rivaroz.metainfo.xml)
for size in 16 32 48 64 128 256; do
  dirs+=("usr/share/icons/hicolor/${size}x${size}/" "usr/share/icons/hicolor/${size}x${size}/apps/")
  data+=("usr/share/icons/hicolor/${size}x${size}/apps/org.rivaroz.Rivaroz.png")
done
{
  for path in "${dirs[@]}"; do echo "root/root drwxr-xr-x $path"; done
  for path in "${programs[@]}"; do echo "root/root -rwxr-xr-x $path"; done
  for path in "${data[@]}"; do echo "root/root -rw-r--r-- $path"; done
} | sort -k3 >"$work/expected"
check "the file list, owners and modes are as expected" diff -u "$work/expected" "$work/contents"

tree=$work/tree
dpkg-deb -x "$deb" "$tree"
unstripped=$(for path in "${programs[@]}"; do file "$tree/$path" | grep -v ', stripped'; done)
check "the programs are stripped ELF executables" test -z "$unstripped"
for size in 16 32 48 64 128 256; do
  check "the ${size} px icon is ${size} x ${size}" \
    grep -q "PNG image data, $size x $size," <<<"$(file "$tree/usr/share/icons/hicolor/${size}x${size}/apps/org.rivaroz.Rivaroz.png")"
done
# The licence at the root, word for word, in the copyright file.
words() { tr -s ' \n.' '\n\n\n' | grep -v '^$'; }
licence_words=$(sed -n '/^Permission is hereby granted/,$p' "$source_dir/LICENSE" | words)
check "the copyright file carries the licence" grep -qF "$licence_words" <<<"$(words <"$tree/usr/share/doc/rivaroz/copyright")"
desktop=$tree/usr/share/applications/org.rivaroz.Rivaroz.desktop
metainfo=$tree/usr/share/metainfo/org.rivaroz.Rivaroz.metainfo.xml
check "the desktop entry starts the installed launcher" grep -qx 'Exec=rivaroz' "$desktop"
check "the desktop entry names the installed icon" grep -qx 'Icon=org.rivaroz.Rivaroz' "$desktop"
check "the metainfo launches the desktop entry" \
  grep -q '<launchable type="desktop-id">org.rivaroz.Rivaroz.desktop</launchable>' "$metainfo"
shots=$(grep -o 'gallery/[a-z0-9]*\.png' "$metainfo")
check "the metainfo has screenshots" test -n "$shots"
for shot in $shots; do check "the screenshot $shot is in docs/" test -f "$source_dir/docs/$shot"; done

check "desktop-file-validate passes" desktop-file-validate "$desktop"
check "appstreamcli validate passes" appstreamcli validate --no-net "$metainfo"
# The whole tree: the metainfo's launchable finds its desktop entry.
check "appstreamcli validate-tree passes" appstreamcli validate-tree --no-net "$tree"
lintian --no-tag-display-limit "$deb" >"$work/lintian.log" 2>&1
grep -E '^[EW]: ' "$work/lintian.log"
check "lintian reports no errors" test -z "$(grep '^E: ' "$work/lintian.log")"

# What the package holds runs: its launcher starts its fractal program.
bash "$(dirname "$0")/installed_launcher_e2e.sh" --deb "$deb" "$build"
case $? in
  0) echo "ok   - the unpacked launcher starts the unpacked Fractal Kortiva" ;;
  77) echo "SKIP: no X session tools; the unpacked programs were not started"; exit 77 ;;
  *) echo "FAIL - the unpacked launcher starts the unpacked Fractal Kortiva"; failures=$((failures + 1)) ;;
esac

echo "package: $failures failed"
[ "$failures" -eq 0 ]
