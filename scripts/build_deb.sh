#!/usr/bin/env bash
# Builds the Debian package of the Linux program with Debian's own tools
# (dpkg-buildpackage) from the sources of this working tree, with the
# packaging as debian/, into build/deb/: vizzel_<v>-1_amd64.deb and the
# build's log. As the other builds, it is made again only when something
# it is made from changed: the sources, the packaging, the version or the
# last commit's date (the changelog's).
#   scripts/build_deb.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/progress.sh"
version=$(bash "$root/scripts/version.sh")
out="$root/build/deb"
deb="$out/vizzel_$version-1_amd64.deb"
when=$(git -C "$root" log -1 --format=%ct 2>/dev/null || date +%s)
sources() { (cd "$root" && git ls-files -z --cached --others --exclude-standard); }
made_from=$({ echo "$version $when"; sources | (cd "$root" && xargs -0 sha256sum --); } | sha256sum | cut -d' ' -f1)

step_start "building deb (dpkg-buildpackage)"
if [ -f "$deb" ] && [ "$(cat "$out/made_from" 2>/dev/null)" = "$made_from" ]; then
  echo "deb: made from the same sources already: $deb"
  step_end
  exit 0
fi
rm -rf "$out"
src="$out/vizzel-$version"
mkdir -p "$src"
sources | grep -zv '^packaging/debian/' | (cd "$root" && xargs -0 tar -cf - --no-recursion) | tar -xf - -C "$src"
cp -r "$root/packaging/debian" "$src/debian"
cat > "$src/debian/changelog" <<CHANGES
vizzel ($version-1) bookworm; urgency=medium

  * Vizzel $version.

 -- Vizzel 開発チーム <vizzel@vizzel.jp>  $(date -R -d "@$when")
CHANGES
(cd "$src" && dpkg-buildpackage -us -uc -b -j"$(nproc)" >"$out/build.log" 2>&1) || {
  tail -40 "$out/build.log" >&2
  exit 1
}
echo "$made_from" >"$out/made_from"
step_end
