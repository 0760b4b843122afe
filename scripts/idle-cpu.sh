#!/usr/bin/env bash
# Idle CPU of the game at rest, music on and off: the desktop window against a window that
# blocks on events (bench/idle_floor), both under a private Xvfb display, then the web page in
# headless Chromium (web/tests/measure_idle.mjs: the main thread's task time from the browser's
# own metrics). Each desktop program is started, left to settle, then its CPU time (every
# thread, from /proc/<pid>/task/*/schedstat, in ns) is read over the measuring period.
# Targets: music off at most 0.15% of a core; music playing (the spectrum indicator moving) at
# most 2%, on the desktop and on the page's main thread. A figure that is missing (a program
# that exited, a page that reported nothing) is named and fails the script.
#
#   ./scripts/idle-cpu.sh                        # 20 s each, desktop and web, music on and off
#   MUSIC=on ./scripts/idle-cpu.sh               # only one of the two (desktop)
#   PLATFORMS=desktop ./scripts/idle-cpu.sh      # or PLATFORMS=web
#   MEASURE=60 LEVEL=content/levels/lv50.json ./scripts/idle-cpu.sh   # one level (no music)
#   GAME=/path/to/creasely ./scripts/idle-cpu.sh # another build of the game
#   SITE=build/web/site ./scripts/idle-cpu.sh    # the web build's site (scripts/build-web.sh)
# The window's audio goes to SDL's "dummy" driver unless SDL_AUDIODRIVER says otherwise, so the
# mixer is pulled as on a machine with a sound card.
set -euo pipefail
cd "$(dirname "$0")/.."
MEASURE=${MEASURE:-20}
SETTLE=${SETTLE:-5}
LEVEL=${LEVEL:-}
MUSIC=${MUSIC:-on off}
PLATFORMS=${PLATFORMS:-desktop web}
SITE=${SITE:-build/web/site}
missing=()
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
GAME=${GAME:-build/release/creasely}
FLOOR=${FLOOR:-build/release/creasely_idle_floor}
if [[ ! -x "$GAME" || ! -x "$FLOOR" ]]; then
  cmake --preset release >/dev/null
  cmake --build --preset release --target creasely creasely_idle_floor -j"$(nproc)"
fi

DISPLAY_NUMBER=$((90 + RANDOM % 100))
while [[ -e /tmp/.X${DISPLAY_NUMBER}-lock ]]; do DISPLAY_NUMBER=$((DISPLAY_NUMBER + 1)); done
Xvfb ":$DISPLAY_NUMBER" -screen 0 1080x1920x24 -nolisten tcp >/dev/null 2>&1 &
XVFB=$!
DATA=$(mktemp -d)
cleanup() {
  kill "$XVFB" 2>/dev/null || true
  rm -rf "$DATA"
}
trap cleanup EXIT
export DISPLAY=":$DISPLAY_NUMBER"
sleep 1

cpu_ns() {  # CPU time of every thread of a process, in ns
  local total=0 t
  for t in /proc/"$1"/task/*/schedstat; do
    read -r run _ <"$t" || continue
    total=$((total + run))
  done
  echo "$total"
}

measure() {  # label, command...: prints the share of one core used over MEASURE seconds
  local label=$1
  shift
  "$@" >/dev/null 2>&1 &
  local pid=$!
  sleep "$SETTLE"
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "$label: MISSING (the program exited before the measurement)"
    missing+=("$label")
    return 0
  fi
  local before after alive=yes
  before=$(cpu_ns "$pid")
  sleep "$MEASURE"
  after=$(cpu_ns "$pid")
  kill -0 "$pid" 2>/dev/null || alive=
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if [[ -z "$alive" ]]; then
    echo "$label: MISSING (the program exited during the measurement)"
    missing+=("$label")
    return 0
  fi
  python3 -c "import sys; ns=int(sys.argv[1]); s=float(sys.argv[2]); print(f'{sys.argv[3]:<36} {100.0*ns/1e9/s:7.3f}% of a core  ({ns/1e6:.1f} ms CPU in {s:g} s)')" \
    "$((after - before))" "$MEASURE" "$label"
}

report_missing() {
  if ((${#missing[@]})); then
    printf 'missing figures: %s\n' "${missing[@]}" >&2
    exit 1
  fi
}

if [[ " $PLATFORMS " == *" desktop "* ]]; then
echo "desktop: idle CPU over ${MEASURE} s after ${SETTLE} s to settle (Xvfb $DISPLAY)"
measure "window blocking on events (floor)" "$FLOOR"
if [[ -n "$LEVEL" ]]; then
  measure "game at rest on $(basename "$LEVEL")" "$GAME" --level "$LEVEL" --data-dir "$DATA"
  report_missing
  exit 0
fi
for music in $MUSIC; do
  rm -rf "$DATA"/*
  if [[ "$music" == off ]]; then  # the saved music switch, as the settings button leaves it
    python3 -c 'import sqlite3, sys; sqlite3.connect(sys.argv[1]).executescript("""
      CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT,
        CHECK ((int_value IS NULL) <> (text_value IS NULL))) WITHOUT ROWID;
      PRAGMA user_version = 1; INSERT INTO preferences VALUES ('"'MusicEnable'"', 0, NULL);""")' \
      "$DATA/preferences.sqlite3"
  fi
  measure "game at rest, music $music" "$GAME" --data-dir "$DATA"
done
fi

if [[ " $PLATFORMS " == *" web "* ]]; then
  echo "web: the page's main thread over ${MEASURE} s at rest (headless Chromium)"
  if [[ ! -f "$SITE/index.html" ]]; then
    echo "web: MISSING (no site at $SITE: build it with scripts/build-web.sh)"
    missing+=("web: every case")
  else
    site=$(cd "$SITE" && pwd)
    web_out=$( (cd web && node tests/measure_idle.mjs "$site" "$MEASURE") 2>&1) || true
    for case in "music on" "music off" "music off, no tap"; do
      line=$(grep -E "^$case: .*main-thread CPU [0-9.]+%" <<<"$web_out" | head -1 || true)
      if [[ -z "$line" ]]; then
        echo "web, $case: MISSING"
        missing+=("web: $case")
      else
        echo "web, $line"
      fi
    done
    if ((${#missing[@]})); then printf '%s\n' "$web_out" >&2; fi
  fi
fi
report_missing
