#!/usr/bin/env bash
# The bare Debian 12 root the package's test installs into (debootstrap,
# minbase), made once and kept as a tarball under build/package/cache/.
# The test command makes it ahead, in the background, while the builds and
# the other stages run; the package's test waits for it (one maker at a
# time) or makes it itself.
#   bare_root.sh      -> build/package/cache/bookworm-minbase.tar
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cache="$root/build/package/cache"
tarball="$cache/bookworm-minbase.tar"
work="$root/build/package/bare-root"
mkdir -p "$cache"
exec 9>"$cache/.bare-root.lock"
flock 9
[ ! -f "$tarball" ] || exit 0
# What debootstrap mounts inside the root (/proc, /sys) is let go before the
# folder goes, however the making ends.
unmount_inside() {
  { findmnt -rn -o TARGET | grep -F "$work/" || true; } | sort -r | while read -r mounted; do
    umount -l "$mounted" 2>/dev/null || true
  done
}
trap 'unmount_inside; rm -rf "$work"' EXIT
trap 'exit 1' INT TERM
unmount_inside
rm -rf "$work"
mkdir -p "$work"
t0=$(date +%s)
debootstrap --variant=minbase bookworm "$work" http://deb.debian.org/debian >"$cache/debootstrap.log" 2>&1 || {
  tail -20 "$cache/debootstrap.log" >&2
  exit 1
}
unmount_inside
tar -C "$work" -cf "$tarball.part" .
mv "$tarball.part" "$tarball"
echo "debootstrap: $(($(date +%s) - t0)) s"
