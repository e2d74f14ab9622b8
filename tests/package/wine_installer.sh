#!/usr/bin/env bash
# The Windows installer under Wine (a prefix of its own, on a private display):
# an older version installed silently, this one over it and over itself, a
# running lens refused, the shortcut, the uninstall entry, the program started
# from the shortcut (the about panel shows), and the silent uninstall, after
# which the user's folders and keys are as they were before.
#   WINEPREFIX and DISPLAY set (scripts/test.sh's package stage)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
version=$(bash "$root/scripts/version.sh")
work="$root/build/package/wine"
rm -rf "$work"
mkdir -p "$work"
export SCREENSHOTS="$work/screenshots"
source "$root/scripts/wine_env.sh"
source "$root/tests/e2e/lib.sh"
# The installer and uninstaller are 32-bit programs (one installer for both
# kinds of Windows): the 32-bit Wine starts them, with the ranges it needs
# reserved first (the 64-bit programs ignore the module, saying so).
address_space=$(_wine32_address_space)
wine_any() { env LD_PRELOAD="$address_space" "$@" 2> >(grep -av 'wrong ELF class' >&2); }
setup="$root/build/dist/Vizzel-$version-setup.exe"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vizzel'

unix_path() { "$WINE64" winepath -u "$("$WINE64" cmd /c echo "$1" | tr -d '\r')" 2>/dev/null; }
instdir="$(unix_path '%LOCALAPPDATA%')/Programs/Vizzel"
shortcut="$(unix_path '%APPDATA%')/Microsoft/Windows/Start Menu/Programs/Vizzel.lnk"
# The user's own folders, but for Wine's temporary files.
user_files() { (cd "$WINEPREFIX/drive_c/users" && find . -path '*/Temp' -prune -o -print | sort); }
reg_value() {  # the console's text is Shift-JIS
  "$WINE64" reg query "$key" /v "$1" 2>/dev/null | iconv -f CP932 -t UTF-8 | tr -d '\r' |
    sed -n "s/^ *$1 *REG_[A-Z_]* *//p"
}
install() {  # installer
  local rc=0
  wine_any "$WINE32" "$1" /S || rc=$?
  echo "$rc"
}
# As in a new profile: no folder for programs yet (the install makes it, the
# uninstall removes it again).
rmdir "$(dirname "$instdir")" 2>/dev/null || true
before=$(user_files)

# An older version from the same script, then this one over it.
bash "$root/scripts/installer.sh" 1.10 "$work/Vizzel-1.10-setup.exe"
expect_eq "the older version installs silently" 0 "$(install "$work/Vizzel-1.10-setup.exe")"
expect_eq "its version in the uninstall entry" 1.10 "$(reg_value DisplayVersion)"
expect_eq "this version installs over it" 0 "$(install "$setup")"
expect_eq "and over itself" 0 "$(install "$setup")"

expect_eq "the installed files" "Vizzel.exe readme.txt uninstall.exe" "$(ls "$instdir" | sort | tr '\n' ' ' | sed 's/ $//')"
expect_eq "the 64-bit program in the 64-bit prefix" same \
  "$(cmp -s "$instdir/Vizzel.exe" "$root/build/win64/platform/win32/Vizzel.exe" && echo same)"
expect_eq "the Start-menu shortcut" yes "$([ -f "$shortcut" ] && echo yes)"
expect_eq "uninstall entry: name" Vizzel "$(reg_value DisplayName)"
expect_eq "uninstall entry: version" "$version" "$(reg_value DisplayVersion)"
expect_eq "uninstall entry: publisher" "Vizzel 開発チーム" "$(reg_value Publisher)"
expect_eq "uninstall entry: icon" 'Vizzel.exe,0' "$(reg_value DisplayIcon | sed 's/.*\\//')"
expect_eq "uninstall entry: uninstall command" '"uninstall.exe"' "$(reg_value UninstallString | sed 's/.*\\/"/')"
expect_eq "uninstall entry: quiet uninstall command" '"uninstall.exe" /S' \
  "$(reg_value QuietUninstallString | sed 's/.*\\/"/')"
expect_eq "uninstall entry: size in KiB" yes "$(size=$(reg_value EstimatedSize) && [ $((size)) -gt 100 ] && echo yes)"

# The program from the shortcut: the about panel shows.
"$WINE64" start "$("$WINE64" winepath -w "$shortcut" 2>/dev/null)" >/dev/null 2>&1 &
WINDOW=$(find_window ' 倍$' 60)
expect_eq "the shortcut starts the lens" yes "$([ -n "$WINDOW" ] && echo yes)"
if [ -n "$WINDOW" ]; then
  # Inside Wine's own frame and title bar (no window manager here): the
  # about panel's corner.
  expect_about_panel wine_about 14 33
  # While it runs, a silent install gives up (exit code 2) and leaves it be.
  expect_eq "a silent install over a running lens gives up" 2 "$(install "$setup")"
  expect_eq "the running lens's program stays" same \
    "$(cmp -s "$instdir/Vizzel.exe" "$root/build/win64/platform/win32/Vizzel.exe" && echo same)"
  "$WINE64" taskkill /IM Vizzel.exe /F >/dev/null 2>&1 || true
  for _ in $(seq 100); do xdotool search --onlyvisible --name ' 倍$' >/dev/null 2>&1 || break; sleep 0.1; done
fi

# The quiet uninstall, as the system runs it (the uninstaller finishes from a
# copy of itself, after the command returns).
quiet=$(reg_value QuietUninstallString)
uninstaller=$("$WINE64" winepath -u "$(sed 's/^"\([^"]*\)".*/\1/' <<<"$quiet")" 2>/dev/null)
wine_any "$WINE32" "$uninstaller" ${quiet##*\" } >/dev/null || true
uninstalled() { [ ! -e "$instdir" ] && [ ! -e "$shortcut" ] && ! "$WINE64" reg query "$key" >/dev/null 2>&1; }
wait_for 30 uninstalled || true
expect_eq "uninstalled: the folder" gone "$([ -e "$instdir" ] || echo gone)"
expect_eq "uninstalled: the shortcut" gone "$([ -e "$shortcut" ] || echo gone)"
expect_eq "uninstalled: the key" gone "$("$WINE64" reg query "$key" >/dev/null 2>&1 || echo gone)"
expect_eq "the user's folders as before" "" "$(diff <(echo "$before") <(user_files) || true)"
finish
