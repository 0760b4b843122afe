#!/usr/bin/env bash
# Process start to the first frame drawn and to the first interactive frame (the first frame in
# which the level takes presses), as the game itself logs them: the release build's window at the
# display's pace under a private Xvfb, on a fresh data folder each run, five runs and their median.
#   scripts/measure-startup.sh [path/to/creasely]
#   RUNS=9 scripts/measure-startup.sh
# Each figure printed is read from the game's own log ("window ready", "first frame drawn",
# "first interactive frame drawn"). A run whose log lacks one fails the script with the run's
# log: a figure is never guessed.
set -uo pipefail
cd "$(dirname "$0")/.."
game=${1:-build/release/creasely}
runs=${RUNS:-5}
limit=${LIMIT_SECONDS:-20}  # per run
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

fail() {
  echo "measure-startup: $*" >&2
  exit 1
}
[[ -x "$game" ]] || fail "no game at $game (build the release preset first)"

work=$(mktemp -d)
xvfb=
pid=
cleanup() {
  if [[ -n "$pid" ]]; then kill "$pid" 2>/dev/null; fi
  if [[ -n "$xvfb" ]]; then kill "$xvfb" 2>/dev/null; fi
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1080x1920x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 1 100); do  # up to 10 s
  [[ -s "$work/display" ]] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.1
done
display=$(tr -dc '0-9' <"$work/display")
[[ -n "$display" ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$display"

# The first number after `text` in the log, or nothing.
figure() { sed -n "s/.*$1 \([0-9][0-9]*\) ms after start.*/\1/p" "$2" | head -1; }

readies=()
firsts=()
interactives=()
for run in $(seq 1 "$runs"); do
  data="$work/data$run"
  log="$work/log$run"
  mkdir -p "$data"
  : >"$log"
  "$game" --data-dir "$data" --verbose >"$log" 2>&1 &
  pid=$!
  ended=
  reported=
  for _ in $(seq 1 $((limit * 20))); do
    if grep -q "first interactive frame drawn" "$log"; then
      reported=yes
      break
    fi
    if ! kill -0 "$pid" 2>/dev/null; then
      ended=yes
      break
    fi
    sleep 0.05
  done
  kill "$pid" 2>/dev/null
  # The game is this shell's child: reaped here, whatever bash already knows of it.
  { wait "$pid"; } 2>/dev/null
  pid=
  ready=$(figure "window ready" "$log")
  first=$(figure "first frame drawn" "$log")
  interactive=$(figure "first interactive frame drawn" "$log")
  if [[ -z "$ready" || -z "$first" || -z "$interactive" ]]; then
    if [[ -n "$reported" ]]; then
      why="a figure is missing from the game's report"
    elif [[ -n "$ended" ]]; then
      why="the game ended before it reported"
    else
      why="no report within ${limit} s"
    fi
    echo "measure-startup: run $run: $why (window ready '${ready}', first frame '${first}'," \
      "first interactive frame '${interactive}'); the game's log:" >&2
    cat "$log" >&2
    exit 1
  fi
  at=$(sed -n 's/.*first interactive frame drawn .*(\(frame [0-9]*, game time [0-9.]* s\)).*/\1/p' "$log" | head -1)
  echo "run $run: window ready $ready ms, first frame drawn $first ms, first interactive frame" \
    "$interactive ms after start (${at:-frame not reported})"
  readies+=("$ready")
  firsts+=("$first")
  interactives+=("$interactive")
done
median() { printf '%s\n' "$@" | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
echo "median of $runs: window ready $(median "${readies[@]}") ms, first frame drawn $(median "${firsts[@]}") ms," \
  "first interactive frame $(median "${interactives[@]}") ms (target <= 450 ms); load average" \
  "$(cut -d' ' -f1-3 /proc/loadavg)"
