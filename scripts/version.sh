#!/usr/bin/env bash
# Prints the program's version, as CMakeLists.txt defines it once.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
version=$(sed -n 's/^project(Vizzel VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[ -n "$version" ] || { echo "version: none in CMakeLists.txt" >&2; exit 1; }
echo "$version"
