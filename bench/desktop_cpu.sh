# What the cost benchmarks count: the desktop's processes and the processor
# time of processes, per minute of a run of $seconds seconds. Sourced.
ticks=$(getconf CLK_TCK)

# The desktop's processes by name (the first 15 bytes, as the kernel keeps them).
desktop_names='^(sway|gnome-shell|kwin_wayland|Xwayland|Xvfb|openbox|xdg-desktop-por|pipewire|wireplumber|gnome-shell-cal|gjs|gsd-.*|kded5|plasmashell)$'
cpu_of() {  # pid... -> clock ticks, user and system
  local pid sum=0 f
  for pid in "$@"; do
    f=$(cat "/proc/$pid/stat" 2>/dev/null) || continue
    f=${f##*) }
    set -- $f
    sum=$((sum + ${12} + ${13}))
  done
  echo "$sum"
}
desktop_pids() {
  local p name
  for p in /proc/[0-9]*; do
    name=$(cat "$p/comm" 2>/dev/null) || continue
    if [[ $name =~ $desktop_names ]]; then echo "${p#/proc/}"; fi
  done
}
per_minute() { awk -v t="$1" -v k="$ticks" -v s="$seconds" 'BEGIN { printf "%.2f", t / k * 60 / s }'; }
