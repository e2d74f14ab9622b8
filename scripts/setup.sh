#!/usr/bin/env bash
# One-time machine set-up for building, running and testing the lens.
# Idempotent: a second run only checks and returns in about a second.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/progress.sh"
source "$here/apt_sources.sh"

need=(
  cmake ninja-build g++ g++-multilib make pkg-config dpkg-dev
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix binutils-mingw-w64
  googletest libgtest-dev libbenchmark-dev clang libclang-rt-14-dev
  wine wine64 wine32:i386 qemu-user-static xvfb xdotool xclip imagemagick x11-utils icoutils
  locales fonts-ipafont-gothic fonts-wine nasm libjpeg62-turbo-dev libjpeg62-turbo-dev:i386 qt6-base-dev
  qt6-translations-l10n libx11-dev libxcb1-dev libxcb-shape0-dev libxcb-shm0-dev libxcb-xtest0-dev openbox trayer x11-xserver-utils
  nsis zip debhelper build-essential libjpeg-dev lintian desktop-file-utils appstream debootstrap
  sway swaybg grim xwayland xdg-desktop-portal xdg-desktop-portal-wlr xdg-desktop-portal-gtk pipewire
  dbus-daemon dbus-bin qt6-wayland procps libpipewire-0.3-dev wireplumber libglib2.0-bin
  gnome-shell xdg-desktop-portal-gnome
  kwin-wayland xdg-desktop-portal-kde qtwayland5 plasma-workspace qml-module-org-kde-kirigami2
  qml-module-qtquick-controls2 qml-module-qtquick-layouts qml-module-qtquick2
)

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

update=0
# The 32-bit Wine and the 32-bit core tests need the i386 architecture.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
  update=1
fi
# libjpeg-turbo for mingw is built from Debian's source package.
if enable_deb_src; then update=1; fi

missing=()
for p in "${need[@]}"; do installed "$p" || missing+=("$p"); done
if [ ${#missing[@]} -gt 0 ] || [ $update = 1 ]; then
  export DEBIAN_FRONTEND=noninteractive
  step_start "apt-get update"
  apt-get update -qq
  step_end
fi
if [ ${#missing[@]} -gt 0 ]; then
  step_start "installing ${#missing[@]} packages (${missing[*]}); a fresh machine takes a few minutes"
  log=$(mktemp)
  if ! apt-get install -y -qq --no-install-recommends "${missing[@]}" >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    echo "setup: apt-get install failed (above)" >&2
    exit 1
  fi
  rm -f "$log"
  step_end
fi

# Japanese locale: Wine takes code page 932 from LANG only when the locale exists.
if ! locale -a 2>/dev/null | grep -qi '^ja_JP.utf8$'; then
  step_start "generating the ja_JP.UTF-8 locale"
  sed -i 's/^# *ja_JP.UTF-8 UTF-8/ja_JP.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen || echo 'ja_JP.UTF-8 UTF-8' >> /etc/locale.gen
  locale-gen >/dev/null
  step_end
fi

# 32-bit programs: this kernel does not start them itself, so the emulator is
# registered for the i386 ELF magic (flag F: the kernel keeps the emulator
# open, so it serves inside chroots and Wine's own children too).
if [ ! -e /proc/sys/fs/binfmt_misc/register ]; then
  mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
fi
if [ ! -e /proc/sys/fs/binfmt_misc/qemu-i386 ]; then
  printf '%s' ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386-static:F' \
    > /proc/sys/fs/binfmt_misc/register
  echo "setup: registered qemu-i386-static for 32-bit programs"
fi

# The Wayland desktop of the tests (sway) will not run as root: its session
# runs as this user, which has no home, no password and no login shell.
if ! id vizzel-wayland >/dev/null 2>&1; then
  useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin vizzel-wayland
  echo "setup: made the user vizzel-wayland for the Wayland session of the tests"
fi
