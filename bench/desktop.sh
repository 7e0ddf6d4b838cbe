#!/usr/bin/env bash
# The desktop benchmarks on a real X display (a virtual one, Xvfb): cold start, login,
# the room board from the click and the memory with the board open, each beside a bare
# Qt program doing the same (bench/bare_desk.cpp). See bench/desktop.py.
#   bench/desktop.sh [ROUNDS]
# Installs what it needs (Xvfb, xdotool, the X test extension), builds the benchmark
# folder (scripts/build bench) and prints the program's figure, the baseline's, their
# ratio and the target of each.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-10}
need=()
command -v Xvfb >/dev/null || need+=(xvfb)
command -v xdotool >/dev/null || need+=(xdotool)
command -v xdpyinfo >/dev/null || need+=(x11-utils)
command -v python3 >/dev/null || need+=(python3)
[ -e /usr/lib/x86_64-linux-gnu/libXtst.so.6 ] || ldconfig -p | grep -q libXtst.so.6 || need+=(libxtst6)
if [ ${#need[@]} -gt 0 ]; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}" >/dev/null
fi
"$root/scripts/install-deps"
"$root/scripts/build" bench >/dev/null

# A display of its own, the size of a small laptop's screen.
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1366x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
for _ in $(seq 50); do
  DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break
  sleep 0.1
done
DISPLAY=$display python3 "$root/bench/desktop.py" "$root/build/bench/src/app/mostrador" \
  "$root/build/bench/bench/bare_desk" "$rounds"
