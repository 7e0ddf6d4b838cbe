#!/usr/bin/env bash
# Makes src/app/startup_order.txt again: the functions that run from the program's start to
# the room board, in the order the link lays them out (bench/startup_order.py), then
# src/app/window_order.txt: what the sales and purchase windows run to open. Run it when
# the start, the login, the menu, the board or those windows change much; a stale list
# costs memory, not correctness.
#   bench/startup_order.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
extra_tools=(valgrind:valgrind)
source "$root/bench/display.sh"
DISPLAY=$display python3 "$root/bench/startup_order.py" "$root/build/bench/src/app/mostrador" \
  "$root/src/app/startup_order.txt"
cmake --build "$root/build/bench" --target window_memory
python3 "$root/bench/startup_order.py" --ventanas "$root/build/bench/src/app/mostrador" \
  "$root/build/bench/bench/window_memory" "$root/src/app/window_order.txt"
