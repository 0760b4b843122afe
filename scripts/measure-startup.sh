#!/usr/bin/env bash
# Process start to the first frame drawn and to the first interactive frame (the first frame in
# which the level takes presses), as the game itself logs them: the release build's window at the
# display's pace under a private Xvfb, on a fresh data folder each run, five runs and their median.
#   scripts/measure-startup.sh [path/to/creasely]
#   RUNS=9 scripts/measure-startup.sh
# A run whose log lacks either figure fails the script: a figure is never guessed.
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build/release/creasely}
runs=${RUNS:-5}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

display=$((90 + RANDOM % 100))
while [[ -e /tmp/.X${display}-lock ]]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1080x1920x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
work=$(mktemp -d)
pid=
cleanup() {
  if [[ -n "$pid" ]]; then kill "$pid" 2>/dev/null || true; fi
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY=":$display"
sleep 1

firsts=()
interactives=()
for run in $(seq 1 "$runs"); do
  rm -rf "$work/data" && mkdir -p "$work/data"
  "$game" --data-dir "$work/data" --verbose >"$work/log" 2>&1 &
  pid=$!
  for _ in $(seq 1 200); do  # up to 20 s
    grep -q "first interactive frame drawn" "$work/log" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=
  first=$(sed -n 's/.*first frame drawn \([0-9]*\) ms after start.*/\1/p' "$work/log" | head -1)
  interactive=$(sed -n 's/.*first interactive frame drawn \([0-9]*\) ms after start.*/\1/p' "$work/log" | head -1)
  if [[ -z "$first" || -z "$interactive" ]]; then
    echo "run $run: the game did not report its start-up figures; its log:" >&2
    cat "$work/log" >&2
    exit 1
  fi
  echo "run $run: first frame drawn $first ms, first interactive frame $interactive ms after start"
  firsts+=("$first")
  interactives+=("$interactive")
done
median() { printf '%s\n' "$@" | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
echo "median of $runs: first frame drawn $(median "${firsts[@]}") ms, first interactive frame $(median "${interactives[@]}") ms (target <= 450 ms)"
