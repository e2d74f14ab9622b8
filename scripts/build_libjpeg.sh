#!/usr/bin/env bash
# Builds libjpeg-turbo (static, with SIMD) for one mingw-w64 target from Debian's
# source package. The result is cached: a second call returns at once.
#   scripts/build_libjpeg.sh x86_64|i686 <prefix>
set -euo pipefail
arch=$1
prefix=$2
here=$(cd "$(dirname "$0")/.." && pwd)
[ -f "$prefix/lib/cmake/libjpeg-turbo/libjpeg-turboConfig.cmake" ] && exit 0

work=$(dirname "$prefix")/src
mkdir -p "$work"
if ! ls -d "$work"/libjpeg-turbo-*/ >/dev/null 2>&1; then
  (cd "$work" && apt-get source -qq libjpeg-turbo >/dev/null 2>&1)
fi
src=$(ls -d "$work"/libjpeg-turbo-*/ | head -n 1)
bld="$work/build-$arch"
rm -rf "$bld"
cmake -S "$src" -B "$bld" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-$arch.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
  -DWITH_TURBOJPEG=OFF -DREQUIRE_SIMD=ON -Wno-dev -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null
cmake --build "$bld" >/dev/null
cmake --install "$bld" >/dev/null
rm -rf "$bld"
