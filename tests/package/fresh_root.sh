#!/usr/bin/env bash
# The Debian package in a fresh Debian 12 root (debootstrap, minbase): it
# installs with apt-get from Debian alone, its desktop entry's Exec starts the
# lens on the private display (the about panel shows), and a purge leaves no
# file of the package behind. The bare root is kept as a tarball
# (bare_root.sh) and the downloaded packages in a cache under
# build/package/, so a second run fetches nothing.
#   DISPLAY set (scripts/test.sh's package stage)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
version=$(bash "$root/scripts/version.sh")
deb="$root/build/dist/vizzel_${version}-1_amd64.deb"
cache="$root/build/package/cache"
R="$root/build/package/root"
export SCREENSHOTS="$root/build/package/root-screenshots"
source "$root/tests/e2e/lib.sh"
mkdir -p "$cache/archives/partial"

MOUNTS=()
unmount_all() {
  local i
  for ((i = ${#MOUNTS[@]} - 1; i >= 0; i--)); do umount -l "${MOUNTS[$i]}" 2>/dev/null || true; done
  MOUNTS=()
}
trap 'cleanup; unmount_all; rm -rf "$R"' EXIT
bind() {  # from to
  mkdir -p "$2"
  mount --bind "$1" "$2"
  MOUNTS+=("$2")
}

rm -rf "$R"
mkdir -p "$R"
# (Made ahead by the test command, or now.)
bash "$root/tests/package/bare_root.sh"
tar -C "$R" -xf "$cache/bookworm-minbase.tar"
# The machine's way to the archive (a proxy, its certificates), as for its own apt.
cp /etc/resolv.conf "$R/etc/resolv.conf"
cp -r /etc/apt/apt.conf.d/. "$R/etc/apt/apt.conf.d/" 2>/dev/null || true
bind /proc "$R/proc"
bind /dev "$R/dev"
bind "$cache/archives" "$R/var/cache/apt/archives"
cp "$deb" "$R/tmp/"
in_root() { chroot "$R" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root DEBIAN_FRONTEND=noninteractive "$@"; }

in_root apt-get update -qq >/dev/null
expect_eq "apt-get install ./$(basename "$deb")" 0 \
  "$(in_root apt-get install -y -qq "/tmp/$(basename "$deb")" >"$root/build/package/root-install.log" 2>&1; echo $?)"
files=$(in_root dpkg -L vizzel | while read -r f; do [ -d "$R$f" ] || echo "$f"; done)
expect_eq "the program installed" yes "$([ -x "$R/usr/bin/vizzel" ] && echo yes)"
expect_eq "vizzel --version" "vizzel $version" "$(in_root vizzel --version)"

# The desktop entry's command, on the private display (X's abstract socket
# reaches into the root).
exec_line=$(sed -n 's/^Exec=//p' "$R/usr/share/applications/jp.vizzel.Vizzel.desktop")
mkdir -p "$R/tmp/runtime" && chmod 700 "$R/tmp/runtime"
chroot "$R" env -i PATH=/usr/bin:/bin HOME=/root LANG=C.UTF-8 XDG_RUNTIME_DIR=/tmp/runtime DISPLAY="$DISPLAY" \
  $exec_line >"$root/build/package/root-run.log" 2>&1 &
PROGRAM_PID=$!
WINDOW=$(find_window ' 倍$' 30)
expect_eq "the desktop entry's Exec starts the lens" yes "$([ -n "$WINDOW" ] && echo yes)"
[ -z "$WINDOW" ] || expect_about_panel root_about 2 2
stop_program

expect_eq "apt-get purge vizzel" 0 "$(in_root apt-get purge -y -qq vizzel >/dev/null 2>&1; echo $?)"
left=$(while read -r f; do [ -z "$f" ] || [ ! -e "$R$f" ] || echo "$f"; done <<<"$files")
expect_eq "no file of the package left" "" "$left"
expect_eq "its folders gone too" "" "$(ls -d "$R/usr/share/doc/vizzel" 2>/dev/null || true)"
finish
