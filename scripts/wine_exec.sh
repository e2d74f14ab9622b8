#!/usr/bin/env bash
# Runs a Windows program under Wine (the emulator CTest uses for the Windows build).
export WINEDEBUG=-all
exec /usr/lib/wine/wine64 "$@"
