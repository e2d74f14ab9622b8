#!/usr/bin/env bash
# Sets up the machine and runs every test: the core natively, then the Windows
# build under Wine (the core again, the Win32 backend, and end-to-end runs of
# the real program), and checks that the 32-bit release builds.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"

echo "== native build and core tests"
"$root/scripts/build.sh" native
(cd "$root/build/native" && ctest --output-on-failure)

echo "== 32-bit Windows build (compiled, not run: this kernel runs no 32-bit code)"
"$root/scripts/build.sh" win32

echo "== 64-bit Windows build, tests under Wine"
"$root/scripts/build.sh" win64
source "$root/scripts/wine_env.sh"
display_start
trap 'wine_stop; display_stop' EXIT
wine_prepare "$root/build/win64"
(cd "$root/build/win64" && ctest --output-on-failure)
