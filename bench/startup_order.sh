#!/usr/bin/env bash
# Makes src/app/startup_order.txt again: the functions that run from the program's start to
# the room board, in the order the link lays them out (bench/startup_order.py). Run it when
# the start, the login, the menu or the board change much; a stale list costs memory, not
# correctness.
#   bench/startup_order.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
need=()
command -v Xvfb >/dev/null || need+=(xvfb)
command -v xdotool >/dev/null || need+=(xdotool)
command -v xdpyinfo >/dev/null || need+=(x11-utils)
command -v valgrind >/dev/null || need+=(valgrind)
command -v python3 >/dev/null || need+=(python3)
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
DISPLAY=$display python3 "$root/bench/startup_order.py" "$root/build/bench/src/app/mostrador" \
  "$root/src/app/startup_order.txt"
