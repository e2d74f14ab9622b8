# Sourced by the set-up: enables Debian's source packages, whichever format
# the machine lists its package sources in.
#   enable_deb_src [dir]   dir defaults to /etc/apt; true when it changed a file
#
# deb822 files (*.sources): "deb-src" joins each stanza's Types line.
# One-line files (sources.list, *.list): each "deb" line gets a matching
# "deb-src" line after it, unless one exists already.
enable_deb_src() {
  local dir=${1:-/etc/apt} changed=1 f
  for f in "$dir"/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    if grep -qE '^Types:' "$f" && grep -E '^Types:' "$f" | grep -vq 'deb-src'; then
      sed -i -E '/^Types:/{/deb-src/!s/$/ deb-src/}' "$f"
      changed=0
    fi
  done
  for f in "$dir"/sources.list "$dir"/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    local tmp
    tmp=$(mktemp)
    awk '
      { lines[NR] = $0 }
      /^[[:space:]]*deb-src[[:space:]]/ { src[substr($0, index($0, "deb-src") + 7)] = 1 }
      END {
        for (i = 1; i <= NR; i++) {
          print lines[i]
          if (lines[i] ~ /^[[:space:]]*deb[[:space:]]/) {
            rest = substr(lines[i], index(lines[i], "deb") + 3)
            if (!(rest in src)) { print "deb-src" rest; src[rest] = 1 }
          }
        }
      }' "$f" > "$tmp"
    if ! cmp -s "$f" "$tmp"; then
      cat "$tmp" > "$f"
      changed=0
    fi
    rm -f "$tmp"
  done
  return $changed
}
