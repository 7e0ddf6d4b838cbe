#!/usr/bin/env bash
# The desktop benchmarks on a real X display (a virtual one, Xvfb): cold start, login,
# the room board from the click and the memory with the board open, each beside a bare
# Qt program doing the same (bench/bare_desk.cpp). See bench/desktop.py.
#   bench/desktop.sh [ROUNDS]   (20 unless given: a median of fewer moves by a tenth
#                                between runs on a busy machine)
# Installs what it needs (Xvfb, xdotool, the X test extension), builds the benchmark
# folder (scripts/build bench) and prints the program's figure, the baseline's, their
# ratio and the target of each.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-20}
source "$root/bench/display.sh"
DISPLAY=$display python3 "$root/bench/desktop.py" "$root/build/bench/src/app/mostrador" \
  "$root/build/bench/bench/bare_desk" "$rounds"
