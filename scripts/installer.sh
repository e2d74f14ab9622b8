#!/usr/bin/env bash
# Makes the Windows installer from the built programs (build/win64, build/win32)
# and the read-me scripts/package.sh writes, for the version given (tests make
# an older one from the same script).
#   scripts/installer.sh VERSION OUTFILE
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
log="$root/build/package/windows/makensis.log"
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$1" -DWIN64_EXE="$root/build/win64/platform/win32/Vizzel.exe" \
  -DWIN32_EXE="$root/build/win32/platform/win32/Vizzel.exe" -DREADME="$root/build/package/windows/readme.txt" \
  -DICON="$root/app/resources/program.ico" -DOUTFILE="$2" "$root/packaging/windows/vizzel.nsi" >"$log" || {
  cat "$log" >&2
  exit 1
}
