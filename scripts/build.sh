#!/usr/bin/env bash
# Configures and builds one of the project's builds, incrementally, and only
# the targets named (all of the build's when none are).
#   scripts/build.sh KIND [target...]
# KIND:
#   native    the core, its tests and the benchmarks (g++, release flags)
#   sanitize  the core tests with address and undefined-behaviour sanitizers, -O1
#   native32  the core tests as a 32-bit Linux program (g++ -m32, run under qemu)
#   fuzz      the fuzz target (clang, libFuzzer)
#   win64     the x86_64 Windows program and its tests (mingw-w64)
#   win32     the i686 Windows release (mingw-w64)
#   deb       the Debian package of the Linux program (scripts/build_deb.sh)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/progress.sh"
kind=${1:?usage: $0 native|sanitize|native32|fuzz|win64|win32|deb [target...]}
shift
[ "$kind" != deb ] || exec "$root/scripts/build_deb.sh"
targets=("$@")
src=$root
args=(-DCMAKE_BUILD_TYPE=Release)
case "$kind" in
  native) args+=(-DVIZZEL_TEST_SOURCE_OPTIONS=-O1) ;;
  sanitize)
    san="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
    args=(-DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS=-O1 -g $san" "-DCMAKE_EXE_LINKER_FLAGS=$san" -DVIZZEL_BENCH=OFF
          -DVIZZEL_PCH=OFF -DVIZZEL_TEST_SOURCE_OPTIONS=-O0 -DVIZZEL_UNITY_CORE=ON) ;;
  native32)
    args+=("-DCMAKE_CXX_FLAGS=-m32" "-DCMAKE_C_FLAGS=-m32" "-DCMAKE_EXE_LINKER_FLAGS=-m32"
           -DCMAKE_LIBRARY_ARCHITECTURE=i386-linux-gnu -DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/qemu-i386-static
           -DVIZZEL_BENCH=OFF -DVIZZEL_TEST_SOURCE_OPTIONS=-O1 -DVIZZEL_UNITY_CORE=ON) ;;
  fuzz)
    src=$root/tests/fuzz
    args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++) ;;
  win64|win32)
    arch=$([ "$kind" = win64 ] && echo x86_64 || echo i686)
    deps="$root/build/deps/$arch"
    "$root/scripts/build_libjpeg.sh" "$arch" "$deps"
    args+=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-$arch.cmake" -DVIZZEL_TEST_SOURCE_OPTIONS=-O1
           -Dlibjpeg-turbo_DIR="$deps/lib/cmake/libjpeg-turbo" -DVIZZEL_UNITY_CORE=ON) ;;
  *) echo "usage: $0 native|sanitize|native32|fuzz|win64|win32|deb [target...]" >&2; exit 2 ;;
esac
dir="$root/build/$kind"
# Configured again when the arguments above change: a build folder would
# otherwise keep the ones it was first made with.
configured="$dir/.configured-with"
if [ ! -f "$dir/build.ninja" ] || [ "$(cat "$configured" 2>/dev/null)" != "${args[*]}" ]; then
  mkdir -p "$root/build"
  log="$root/build/.configure-$kind.log"
  if ! cmake -S "$src" -B "$dir" -G Ninja "${args[@]}" >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log" "$dir/CMakeCache.txt"
    echo "build: configuring $kind failed (above)" >&2
    exit 1
  fi
  rm -f "$log"
  printf '%s\n' "${args[*]}" >"$configured"
fi
step_start "building $kind${targets:+ (${targets[*]})}"
# ninja's own status line shows the progress; on a terminal it stays one line.
cmake --build "$dir" ${targets:+--target "${targets[@]}"}
step_end
