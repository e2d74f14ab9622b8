#!/usr/bin/env bash
# What build/dist holds after scripts/package.sh: the file names and their
# checksums, the zips' exact contents, the versions everywhere (resources,
# package, names, --version), and the Debian package and its desktop files
# through Debian's own checkers (lintian, desktop-file-validate, appstreamcli).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
dist="$root/build/dist"
version=$(bash "$root/scripts/version.sh")
work="$root/build/package/contents"
rm -rf "$work"
mkdir -p "$work"
FAILED=0
expect_eq() {  # what expected actual
  if [ "$2" = "$3" ]; then echo "ok: $1"; else echo "FAIL: $1: expected $2, got $3"; FAILED=1; fi
}

deb="vizzel_${version}-1_amd64.deb"
expect_eq "the files made" "SHA256SUMS Vizzel-$version-setup.exe Vizzel-$version-win32.zip Vizzel-$version-win64.zip $deb" \
  "$(cd "$dist" && ls | sort | tr '\n' ' ' | sed 's/ $//')"
expect_eq "their checksums" ok "$(cd "$dist" && sha256sum --quiet -c SHA256SUMS >/dev/null 2>&1 && echo ok)"

# The machine type in a Windows program's header: 8664 for x86-64, 014c for i386.
machine() { od -An -tx2 -j $(( $(od -An -tu4 -j 60 --read-bytes=4 "$1") + 4 )) --read-bytes=2 "$1" | tr -d ' '; }
for arch in win32 win64; do
  zip="$dist/Vizzel-$version-$arch.zip"
  expect_eq "$arch zip: its files" "Vizzel.exe readme.txt" "$(unzip -Z1 "$zip" | sort | tr '\n' ' ' | sed 's/ $//')"
  unzip -q "$zip" -d "$work/$arch"
  want=8664
  [ $arch = win32 ] && want=014c
  expect_eq "$arch zip: the program's processor" "$want" "$(machine "$work/$arch/Vizzel.exe")"
  expect_eq "$arch zip: the version resource" "$version" \
    "$(wrestool -x --raw -t16 "$work/$arch/Vizzel.exe" | tr -d '\0' | grep -a -o 'FileVersion[0-9]*\.[0-9]*' |
      head -n 1 | sed 's/^FileVersion//')"
  expect_eq "$arch zip: the read-me is Shift-JIS with CR LF" "yes" \
    "$(iconv -f CP932 -t UTF-8 "$work/$arch/readme.txt" | grep -q "Vizzel $version 画面拡大レンズ" &&
      [ "$(grep -c $'\r$' "$work/$arch/readme.txt")" = "$(wc -l < "$work/$arch/readme.txt")" ] && echo yes)"
done

# The Debian package.
expect_eq "package name" vizzel "$(dpkg-deb -f "$dist/$deb" Package)"
expect_eq "package version" "$version-1" "$(dpkg-deb -f "$dist/$deb" Version)"
expect_eq "package architecture" amd64 "$(dpkg-deb -f "$dist/$deb" Architecture)"
expect_eq "library dependencies found by dpkg-shlibdeps" yes \
  "$(dpkg-deb -f "$dist/$deb" Depends | grep -q 'libqt6widgets6' && echo yes)"
tree="$work/deb"
dpkg-deb -x "$dist/$deb" "$tree"
expect_eq "vizzel --version" "vizzel $version" "$("$tree/usr/bin/vizzel" --version)"
expect_eq "vizzel --help" yes "$("$tree/usr/bin/vizzel" --help | grep -q -- '--version' && echo yes)"
desktop="$tree/usr/share/applications/jp.vizzel.Vizzel.desktop"
expect_eq "desktop-file-validate" "" "$(desktop-file-validate "$desktop" 2>&1 || echo failed)"
expect_eq "the desktop entry's Japanese name and comment" yes \
  "$(grep -q '^Name\[ja\]=' "$desktop" && grep -q '^Comment\[ja\]=' "$desktop" && echo yes)"
# KWin serves its screenshots to the program its entry names by full path.
expect_eq "the desktop entry: the installed program, and KWin's screenshots asked for" \
  "/usr/bin/vizzel org.kde.KWin.ScreenShot2" \
  "$(sed -n 's/^Exec=//p' "$desktop") $(sed -n 's/^X-KDE-DBUS-Restricted-Interfaces=//p' "$desktop")"
metainfo="$tree/usr/share/metainfo/jp.vizzel.Vizzel.metainfo.xml"
expect_eq "appstreamcli validate" "ok" \
  "$(appstreamcli validate --no-net --no-color "$metainfo" >"$work/appstream.txt" 2>&1 && ! grep -q '^[EW]:' "$work/appstream.txt" && echo ok || cat "$work/appstream.txt")"
expect_eq "the metadata's release" "$version" \
  "$(sed -n 's/.*<release version="\([0-9.]*\)".*/\1/p' "$metainfo")"
for size in 16 32 48 64 128 256; do
  icon="$tree/usr/share/icons/hicolor/${size}x${size}/apps/jp.vizzel.Vizzel.png"
  expect_eq "icon ${size}x${size}" "${size}x${size}" "$(identify -format '%wx%h' "$icon" 2>/dev/null)"
done
expect_eq "the manual page" yes "$(zcat "$tree/usr/share/man/man1/vizzel.1.gz" | grep -q "Vizzel $version" && echo yes)"
expect_eq "the copyright file" yes "$([ -s "$tree/usr/share/doc/vizzel/copyright" ] && echo yes)"
# lintian: no errors and no warnings (any override is in packaging/debian).
if lintian --fail-on error,warning --tag-display-limit 0 "$dist/$deb" >"$work/lintian.txt" 2>&1; then
  expect_eq "lintian" "" "$(grep -E '^[EW]:' "$work/lintian.txt" || true)"
else
  expect_eq "lintian" "" "$(cat "$work/lintian.txt")"
fi
exit "$FAILED"
