#!/bin/sh
# Process start to the splash's first frame and to the game scene's first interactive frame,
# five runs of the release build's window under Xvfb on a fresh data folder each:
#   scripts/measure-startup.sh [path/to/creasely]
# The scripted run steps 1/60 s of game time per frame as fast as it can, so the second figure
# it prints is wall time; in a window the frames come at the display's rate, so the game scene
# is interactive at the splash's first frame plus (frame - 1) / 60 s, which the last column
# gives (the game scene's content is read on a worker thread well inside the splash's 0.25 s).
set -eu
game=${1:-build/release/creasely}
for run in 1 2 3 4 5; do
  data=$(mktemp -d)
  out=$(xvfb-run -a -s '-screen 0 720x1280x24' "$game" --screenshot "$data/shot.png" --frames 40 --data-dir "$data" \
    --verbose 2>&1)
  rm -rf "$data"
  first=$(echo "$out" | sed -n 's/.*first frame drawn \([0-9]*\) ms after start.*/\1/p')
  frame=$(echo "$out" | sed -n 's/.*interactive in frame \([0-9]*\) .*/\1/p')
  wall=$(echo "$out" | sed -n 's/.*), \([0-9]*\) ms after start.*/\1/p')
  read=$(echo "$out" | sed -n 's/.*content read in \([0-9.]*\) ms.*/\1/p')
  paced=$(( first + (frame - 1) * 1000 / 60 ))
  echo "run $run: splash first frame $first ms; content read $read ms; interactive frame $frame at $wall ms (scripted), $paced ms at 60 Hz"
done
