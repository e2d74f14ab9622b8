# Sourced by the run and test scripts: one Wine prefix in the build folder,
# set up once for a Japanese desktop, shared by the 64-bit and the 32-bit
# programs (made by the 64-bit Wine, it holds the 32-bit system too), and the
# display helpers (scripts/display.sh).
#   wine_prepare <build-dir>   sets WINEPREFIX to <build-dir>/wineprefix, makes it if needed
#                              (a copy of the first one made, kept as it was made)
#   wine_stop                  ends the prefix's Wine server and programs
source "$(dirname "${BASH_SOURCE[0]}")/display.sh"
WINE64=/usr/lib/wine/wine64
WINE32=/usr/lib/wine/wine  # the 32-bit loader; runs under qemu here

_wine_reg() {  # key value data
  local try
  for try in 1 2; do
    "$WINE64" reg add "$1" /v "$2" /d "$3" /f >/dev/null 2>"$WINEPREFIX/.reg-error" && return 0
    # (Seen once in many prefixes made: a setting refused without a word
    # while the new prefix's programs were still running; asked again once
    # the Wine server has let them end.)
    [ $try = 2 ] || /usr/lib/wine/wineserver -w
  done
  echo "wine: could not set $1\\$2 in $WINEPREFIX:" >&2
  cat "$WINEPREFIX/.reg-error" >&2
  return 1
}

# The module that reserves the 32-bit Wine's address ranges: the one named in
# WINE32_ADDRESS_SPACE (the test command builds it ahead), else built here if
# needed.
_wine32_address_space() {
  local root
  if [ -n "${WINE32_ADDRESS_SPACE:-}" ]; then
    echo "$WINE32_ADDRESS_SPACE"
    return 0
  fi
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  "$root/scripts/build.sh" native32 wine32_address_space >/dev/null || return 1
  echo "$root/build/native32/tests/wine32_address_space.so"
}

wine_prepare() {
  mkdir -p "$1"
  export WINEPREFIX
  WINEPREFIX="$(cd "$1" && pwd)/wineprefix"
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  export LANG=ja_JP.UTF-8
  # A prefix made as this one is and kept as it was made (the first one
  # made in this build folder) is copied: seconds, not wineboot's half minute.
  local made="$_VIZZEL_BUILD/.wineprefix-as-made"
  if [ ! -f "$WINEPREFIX/.vizzel-ready" ] && [ -f "$made/.vizzel-ready" ]; then
    rm -rf "$WINEPREFIX"
    cp -a "$made" "$WINEPREFIX"
  fi
  if [ ! -f "$WINEPREFIX/.vizzel-ready" ]; then
    mkdir -p "$WINEPREFIX"
    # wineboot runs the 32-bit Wine (under qemu-i386 here) to make the
    # prefix's 32-bit side, which needs its address ranges reserved before it
    # starts, as every 32-bit run does (tests/wine32/address_space.c; the
    # 64-bit processes ignore the module). Without them the side was made
    # or not depending on the machine's libraries.
    local address_space
    address_space=$(_wine32_address_space) || return 1
    LD_PRELOAD="$address_space" "$WINE64" wineboot -i >/dev/null 2>&1 || true
    if [ ! -f "$WINEPREFIX/drive_c/windows/syswow64/kernel32.dll" ]; then
      echo "wine: the 32-bit side of the prefix $WINEPREFIX was not made" >&2
      /usr/lib/wine/wineserver -k 2>/dev/null || true
      rm -rf "$WINEPREFIX"
      return 1
    fi
    local fonts="HKCU\\Software\\Wine\\Fonts\\Replacements"
    _wine_reg "$fonts" 'ＭＳ Ｐゴシック' IPAPGothic
    _wine_reg "$fonts" 'ＭＳ ゴシック' IPAGothic
    _wine_reg "$fonts" 'MS UI Gothic' IPAPGothic
    # No window manager here: Wine draws the frame and the title bar itself.
    _wine_reg 'HKCU\Software\Wine\X11 Driver' Decorated N
    # Unmanaged windows: with no window manager to confirm it, Wine would wait
    # two seconds for every visible window it destroys.
    _wine_reg 'HKCU\Software\Wine\X11 Driver' Managed N
    /usr/lib/wine/wineserver -w
    rm -f "$WINEPREFIX/.reg-error"
    touch "$WINEPREFIX/.vizzel-ready"
    rm -rf "$made" "$made.part"
    cp -a "$WINEPREFIX" "$made.part" && mv "$made.part" "$made"
  fi
  # Start Wine's server and services outside any test runner, so that they do
  # not hold the runner's output open.
  # (It answers 2, silently, when one already runs for this prefix.)
  /usr/lib/wine/wineserver -p || [ $? = 2 ]
  "$WINE64" cmd /c exit >/dev/null 2>&1 || true
}

wine_stop() {
  /usr/lib/wine/wineserver -k 2>/dev/null || true
}
