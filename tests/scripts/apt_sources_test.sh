#!/usr/bin/env bash
# The set-up enables Debian's source packages in either sources format, once.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
source "$here/scripts/apt_sources.sh"
mkdir -p "$here/build"
dir=$(mktemp -d "$here/build/apt_sources_test.XXXXXX")
trap 'rm -rf "$dir"' EXIT
fail=0
check() { if [ "$2" != "$3" ]; then echo "FAIL: $1"; diff <(echo "$3") <(echo "$2") || true; fail=1; else echo "ok: $1"; fi; }

mkdir -p "$dir/sources.list.d"
cat > "$dir/sources.list" <<'X'
deb http://deb.debian.org/debian bookworm main
# deb http://commented.example/debian bookworm main
deb [arch=amd64 signed-by=/k.gpg] http://security.debian.org/debian-security bookworm-security main
deb-src http://already.example/debian bookworm main
deb http://already.example/debian bookworm main
X
cat > "$dir/sources.list.d/extra.list" <<'X'
deb http://deb.debian.org/debian bookworm-updates main
X
cat > "$dir/sources.list.d/debian.sources" <<'X'
Types: deb
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main

Types: deb deb-src
URIs: http://other.example/debian
Suites: bookworm
Components: main
X
enable_deb_src "$dir" && changed=yes || changed=no
check "a change is reported" "$changed" yes
check "one-line file" "$(cat "$dir/sources.list")" "deb http://deb.debian.org/debian bookworm main
deb-src http://deb.debian.org/debian bookworm main
# deb http://commented.example/debian bookworm main
deb [arch=amd64 signed-by=/k.gpg] http://security.debian.org/debian-security bookworm-security main
deb-src [arch=amd64 signed-by=/k.gpg] http://security.debian.org/debian-security bookworm-security main
deb-src http://already.example/debian bookworm main
deb http://already.example/debian bookworm main"
check "a .list file" "$(cat "$dir/sources.list.d/extra.list")" "deb http://deb.debian.org/debian bookworm-updates main
deb-src http://deb.debian.org/debian bookworm-updates main"
check "deb822 stanzas" "$(grep '^Types' "$dir/sources.list.d/debian.sources")" "Types: deb deb-src
Types: deb deb-src"
before=$(cat "$dir"/sources.list "$dir"/sources.list.d/*)
enable_deb_src "$dir" && changed=yes || changed=no
check "a second run changes nothing" "$changed$(cat "$dir"/sources.list "$dir"/sources.list.d/*)" "no$before"
exit $fail
