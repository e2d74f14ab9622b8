#!/usr/bin/env bash
# Configures and builds one of the project's builds, incrementally.
#   scripts/build.sh native|win64|win32
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind=$1
case "$kind" in
  native) args=() ;;
  win64) arch=x86_64 ;;
  win32) arch=i686 ;;
  *) echo "usage: $0 native|win64|win32" >&2; exit 2 ;;
esac
dir="$root/build/$kind"
if [ "$kind" != native ]; then
  deps="$root/build/deps/$arch"
  "$root/scripts/build_libjpeg.sh" "$arch" "$deps"
  args=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-$arch.cmake" -DCMAKE_BUILD_TYPE=Release
        -Dlibjpeg-turbo_DIR="$deps/lib/cmake/libjpeg-turbo")
fi
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S "$root" -B "$dir" -G Ninja "${args[@]}" >/dev/null
fi
cmake --build "$dir" -- --quiet
