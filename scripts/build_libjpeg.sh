#!/usr/bin/env bash
# Builds libjpeg-turbo (static, with SIMD) for one mingw-w64 target from Debian's
# source package. The result is cached: a second call returns at once.
#   scripts/build_libjpeg.sh x86_64|i686 <prefix>
set -euo pipefail
arch=$1
prefix=$2
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/scripts/progress.sh"
[ -f "$prefix/lib/cmake/libjpeg-turbo/libjpeg-turboConfig.cmake" ] && exit 0

step_start "building libjpeg-turbo for $arch from Debian's source package (about 20 s)"
work=$(dirname "$prefix")/src
mkdir -p "$work"
log="$work/build-$arch.log"
: > "$log"
# Each step's output goes to the log, which is shown when the step fails.
run() {
  if ! "$@" >>"$log" 2>&1; then
    echo "libjpeg: failed: $*" >&2
    tail -n 40 "$log" >&2
    exit 1
  fi
}
if ! ls -d "$work"/libjpeg-turbo-*/ >/dev/null 2>&1; then
  (cd "$work" && run apt-get source -q libjpeg-turbo)
fi
src=$(ls -d "$work"/libjpeg-turbo-*/ | head -n 1)
bld="$work/build-$arch"
rm -rf "$bld"
run cmake -S "$src" -B "$bld" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-$arch.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
  -DWITH_TURBOJPEG=OFF -DREQUIRE_SIMD=ON -Wno-dev -DCMAKE_INSTALL_PREFIX="$prefix"
run cmake --build "$bld"
run cmake --install "$bld"
rm -rf "$bld" "$log"
step_end
