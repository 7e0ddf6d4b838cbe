#!/usr/bin/env bash
# Makes src/app/startup_order.txt again: the functions that run from the program's start to
# the room board, in the order the link lays them out (bench/startup_order.py). Run it when
# the start, the login, the menu or the board change much; a stale list costs memory, not
# correctness.
#   bench/startup_order.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
extra_tools=(valgrind:valgrind)
source "$root/bench/display.sh"
DISPLAY=$display python3 "$root/bench/startup_order.py" "$root/build/bench/src/app/mostrador" \
  "$root/src/app/startup_order.txt"
