#!/usr/bin/env bash
# Makes everything a user downloads, under build/dist/, from the one version
# number of CMakeLists.txt:
#   Vizzel-<v>-setup.exe        the Windows installer (NSIS)
#   Vizzel-<v>-win32.zip        the 32-bit release with a Japanese read-me
#   Vizzel-<v>-win64.zip        the 64-bit program with the same read-me
#   vizzel_<v>-1_amd64.deb      the Linux program, built by Debian's tools
#   SHA256SUMS
#   scripts/package.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/progress.sh"
bash "$root/scripts/setup.sh"
version=$(bash "$root/scripts/version.sh")
work="$root/build/package"
dist="$root/build/dist"
rm -rf "$dist" "$work/windows"
mkdir -p "$dist" "$work/windows"

"$root/scripts/build.sh" win64 Vizzel
"$root/scripts/build.sh" win32 Vizzel
win64="$root/build/win64/platform/win32/Vizzel.exe"
win32="$root/build/win32/platform/win32/Vizzel.exe"

# The read-me as Windows' Japanese editors open it: Shift-JIS, CR LF.
readme="$work/windows/readme.txt"
sed "s/@VERSION@/$version/g; s/\$/\r/" "$root/packaging/windows/readme.txt.in" | iconv -f UTF-8 -t CP932 > "$readme"

step_start "the portable zips"
for arch in win32 win64; do
  folder="$work/windows/$arch"
  mkdir -p "$folder"
  exe=$win64
  [ $arch = win32 ] && exe=$win32
  cp "$exe" "$folder/Vizzel.exe"
  cp "$readme" "$folder/readme.txt"
  # Fixed times: the same sources give the same zip.
  touch -d "@$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 0)" "$folder"/*
  (cd "$folder" && zip -q -X -D "$dist/Vizzel-$version-$arch.zip" Vizzel.exe readme.txt)
done
step_end

step_start "the Windows installer (makensis)"
bash "$root/scripts/installer.sh" "$version" "$dist/Vizzel-$version-setup.exe"
step_end

# The Debian package, built by Debian's own tools (scripts/build_deb.sh).
"$root/scripts/build.sh" deb
cp "$root/build/deb/vizzel_$version-1_amd64.deb" "$dist/"

(cd "$dist" && sha256sum -- * > SHA256SUMS.tmp && mv SHA256SUMS.tmp SHA256SUMS)
echo "package: made in $dist:"
(cd "$dist" && ls -l --time-style=+ | tail -n +2)
