# Sourced by the scripts of bench/ that drive the program on a real X display:
#   extra_tools=(DEBIAN_PACKAGE:COMMAND ...)   # optional
#   source "$root/bench/display.sh"
# Installs what they need (Xvfb, xdotool, the X test extension, python3, and the extra
# tools), builds the benchmark folder (scripts/build bench) and starts a display
# of its own the size of a small laptop's screen, stopped when the script ends; its name is
# in $display.
need=()
command -v Xvfb >/dev/null || need+=(xvfb)
command -v xdotool >/dev/null || need+=(xdotool)
command -v xdpyinfo >/dev/null || need+=(x11-utils)
command -v python3 >/dev/null || need+=(python3)
for tool in "${extra_tools[@]+"${extra_tools[@]}"}"; do command -v "${tool#*:}" >/dev/null || need+=("${tool%%:*}"); done
[ -e /usr/lib/x86_64-linux-gnu/libXtst.so.6 ] || ldconfig -p | grep -q libXtst.so.6 || need+=(libxtst6)
if [ ${#need[@]} -gt 0 ]; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}" >/dev/null
fi
"$root/scripts/install-deps"
"$root/scripts/build" bench >/dev/null

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1366x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
for _ in $(seq 50); do
  DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break
  sleep 0.1
done
