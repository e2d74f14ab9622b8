#!/usr/bin/env bash
# The executables carry their version (1.20, Japanese, code page 932) and
# their manifest (supported systems, common controls 6, physical pixels).
#   tests/scripts/resources_test.sh EXE...
set -euo pipefail
fail=0
check() { if [ "$2" = yes ]; then echo "ok: $1"; else echo "FAIL: $1"; fail=1; fi; }
has() { grep -qF -- "$2" <<<"$1" && echo yes || echo no; }
utf16() { printf '%s' "$1" | iconv -f UTF-8 -t UTF-16LE | od -An -tx1 -v | tr -d ' \n'; }
for exe in "$@"; do
  name=$exe
  raw=$(wrestool -x --raw -t16 "$exe" | od -An -tx1 -v | tr -d ' \n')
  check "$name: Japanese string block for code page 932" "$(has "$raw" "$(utf16 041103A4)")"
  for pair in "ProductName Vizzel" "FileVersion 1.20" "ProductVersion 1.20" "LegalCopyright (C) 2026 Vizzel 開発チーム" \
              "FileDescription Vizzel 画面拡大レンズ" "OriginalFilename Vizzel.exe"; do
    key=${pair%% *} value=${pair#* }
    # The key, its terminator and padding, the value and its terminator.
    check "$name: $key is $value" "$(grep -qE "$(utf16 "$key")(0000)+$(utf16 "$value")0000" <<<"$raw" && echo yes || echo no)"
  done
  # VS_FIXEDFILEINFO: signature, then the file and product versions 1.20.0.0.
  check "$name: fixed versions 1.20.0.0" "$(has "$raw" bd04effe00000100140001000000000014000100)"
  check "$name: translation 0411 / 932" "$(has "$raw" 1104a403)"
  manifest=$(wrestool -x --raw -t24 -n1 "$exe")
  for needle in '{35138b9a-5d96-4fbd-8e2d-a2440225f93a}' '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}' \
                'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' '>PerMonitorV2, PerMonitor<' '>true/pm<'; do
    check "$name: manifest has $needle" "$(has "$manifest" "$needle")"
  done
done
exit $fail
