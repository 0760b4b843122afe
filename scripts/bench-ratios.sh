#!/usr/bin/env bash
# Runs the performance benchmarks (each ratio's two sides in one process) and prints each figure
# against its target:
#   the engine's hot loops against their hand-written floors (update dispatch, routine resume,
#   tween step), the frame driver's pass over a level at rest against World::Frame alone, the
#   render list of a level against its frame, list plus batch per sprite at 300, 3,000 and
#   30,000 sprites, the frame in which the next level is built (read ahead), the solver on fully
#   overlapping groups at 8, 10 and 12; and the peak resident memory of a 600-frame window run of
#   the game against a bare SDL2 + GLES window (bench/idle_floor), both under a private Xvfb, with
#   the same window after drawing one sprite (--draw) to tell the GL driver's share from the game's.
# Every figure comes from what the benchmarks and programs report; one that is missing (a
# benchmark failed, was skipped or renamed) is named and fails the script.
#
#   ./scripts/bench-ratios.sh                 # builds the release benchmarks when missing
#   BENCH=path/to/creasely_bench ./scripts/bench-ratios.sh
#   REPETITIONS=9 ./scripts/bench-ratios.sh   # medians of more runs on a busy machine
# Give it at least two cores: with one, the software GL driver rasterises on the drawing thread,
# and the next-level frame then counts the driver's whole frame of pixels (about 40 ms here).
set -euo pipefail
cd "$(dirname "$0")/.."
BENCH=${BENCH:-build/release/bench/creasely_bench}
GAME=${GAME:-build/release/creasely}
FLOOR=${FLOOR:-build/release/creasely_idle_floor}
REPETITIONS=${REPETITIONS:-5}
if [[ ! -x "$BENCH" || ! -x "$GAME" || ! -x "$FLOOR" ]]; then
  cmake --preset release >/dev/null
  cmake --build --preset release --target creasely_bench creasely creasely_idle_floor -j"$(nproc)"
fi
OUT=$(mktemp --suffix=.json)
WORK=$(mktemp -d)
XVFB=
cleanup() {
  if [[ -n "$XVFB" ]]; then kill "$XVFB" 2>/dev/null || true; fi
  rm -rf "$OUT" "$OUT.pairs" "$WORK"
}
trap cleanup EXIT
# The pairs whose ratio is printed run with their repetitions interleaved at random, so that a
# change in the machine's load falls on both sides of a ratio alike; the rest run one after
# another.
PAIRS='BM_UpdateDispatch|BM_RoutineResume|BM_TweenStep|BM_IdleLevelFrame|BM_IdleLevelPass|BM_LevelListBuild|BM_ListAndBatch'
REST='BM_NextLevelFrame|BM_SolveOverlappingFlaps'
"$BENCH" --benchmark_filter="$PAIRS" --benchmark_repetitions="$REPETITIONS" --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true --benchmark_out="$OUT.pairs" --benchmark_out_format=json >/dev/null
"$BENCH" --benchmark_filter="$REST" --benchmark_repetitions="$REPETITIONS" \
  --benchmark_report_aggregates_only=true --benchmark_out="$OUT" --benchmark_out_format=json >/dev/null

# Peak resident memory (VmHWM, KB): the game's window for 600 frames, the bare window settled.
DISPLAY_NUMBER=$((90 + RANDOM % 100))
while [[ -e /tmp/.X${DISPLAY_NUMBER}-lock ]]; do DISPLAY_NUMBER=$((DISPLAY_NUMBER + 1)); done
Xvfb ":$DISPLAY_NUMBER" -screen 0 1080x1920x24 -nolisten tcp >/dev/null 2>&1 &
XVFB=$!
export DISPLAY=":$DISPLAY_NUMBER" SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
sleep 1
/usr/bin/time -o "$WORK/peak" -f "%M" "$GAME" --screenshot "$WORK/shot.png" --frames 600 --data-dir "$WORK" >/dev/null 2>&1 || true
GAME_PEAK=$(grep -E '^[0-9]+$' "$WORK/peak" 2>/dev/null || true)
# The floor's peak once it has presented and blocks on events (with --draw, one sprite drawn).
floor_peak() {
  "$FLOOR" "$@" >/dev/null 2>&1 &
  local pid=$!
  sleep 2
  sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\) kB/\1/p' /proc/"$pid"/status 2>/dev/null || true
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
FLOOR_PEAK=$(floor_peak)
DRAW_PEAK=$(floor_peak --draw)

python3 - "$OUT" "${GAME_PEAK:-}" "${FLOOR_PEAK:-}" "${DRAW_PEAK:-}" <<'PY'
import json, os, sys

runs = json.load(open(sys.argv[1] + ".pairs"))["benchmarks"] + json.load(open(sys.argv[1]))["benchmarks"]
median = {}
for r in runs:
    if r.get("run_type") == "aggregate" and r.get("aggregate_name") != "median":
        continue
    name = r.get("run_name", r["name"])
    if name in median and r.get("run_type") != "aggregate":
        continue
    median[name] = r

def value(name, counter=None):
    r = median.get(name)
    if r is None or r.get("error_occurred"):
        return None
    if counter:  # a per-item rate counter, in seconds per item: reported in ns
        return r[counter] * 1e9 if counter in r else None
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[r["time_unit"]]
    return r["real_time"] * scale

missing = []

def show(label, a, b, target, unit_a=None, unit_b=None):
    if a is None or b is None:
        print(f"{label:<44} MISSING (a benchmark failed, was skipped or is not in the output)")
        missing.append(label.strip())
        return
    ratio = a / b
    fa = f"{a:.4g}{unit_a}" if unit_a else seconds(a)
    fb = f"{b:.4g}{unit_b}" if unit_b else seconds(b)
    print(f"{label:<44} {ratio:6.2f}x   ({fa} / {fb}; target {target})")

def seconds(t):
    return f"{t * 1e6:.3g} us" if t < 1e-3 else f"{t * 1e3:.4g} ms"

print("engine floors (ns per item)")
for real, floor, target in [("BM_UpdateDispatch/10000", "BM_UpdateDispatchFloor/10000", "<= 2x"),
                            ("BM_RoutineResume/10000", "BM_RoutineResumeFloor/10000", "<= 1.8x"),
                            ("BM_TweenStep/10000", "BM_TweenStepFloor/10000", "<= 1.3x")]:
    show(f"  {real.split('/')[0][3:]} / floor", value(real, "ns_per_item"), value(floor, "ns_per_item"), target, " ns", " ns")

print("frame at rest (40-part level)")
frame = value("BM_IdleLevelFrame")
show("  idle pass / World::Frame", value("BM_IdleLevelPass"), frame, "<= 2x")
show("  render list build + hash / World::Frame", value("BM_LevelListBuild"), frame, "what changes")

print("list plus batch, per sprite (ns)")
base = value("BM_ListAndBatch/300", "ns_per_item")
for n in (300, 3000, 30000):
    show(f"  {n} sprites / 300 sprites", value(f"BM_ListAndBatch/{n}", "ns_per_item"), base, "<= 1.3x", " ns", " ns")

print("the frame that builds the next level (read ahead, built, listed and drawn)")
next_level = value("BM_NextLevelFrame/1/iterations:150")
if next_level is None:
    print(f"{'  next-level frame':<44} MISSING")
    missing.append("next-level frame")
else:
    cores = len(os.sched_getaffinity(0))
    note = "" if cores > 1 else "; one core: the GL driver rasterised on this thread"
    print(f"{'  next-level frame':<44} {seconds(next_level):>9}   (target <= 3 ms{note})")

print("peak resident memory (600-frame window run / bare SDL2 + GLES window)")

def peak_kb(i):
    return int(sys.argv[i]) if len(sys.argv) > i and sys.argv[i].isdigit() else None

game_kb, floor_kb, draw_kb = peak_kb(2), peak_kb(3), peak_kb(4)
# The second and third rows split the first: what the GL driver costs to draw one sprite at all
# (shader compiler, program, draw-time state), and what the game adds on top of that.
for label, a, b, target in [("  game / bare window", game_kb, floor_kb, "target <= 1.3x"),
                            ("  one sprite drawn / bare window", draw_kb, floor_kb, "the driver's share"),
                            ("  game / one sprite drawn", game_kb, draw_kb, "the game's share")]:
    if a is None or b is None:
        print(f"{label:<44} MISSING (a run did not report its peak)")
        missing.append("peak resident memory: " + label.strip())
    else:
        print(f"{label:<44} {a / b:6.2f}x   ({a / 1024:.1f} MB / {b / 1024:.1f} MB; {target})")

print("solver, fully overlapping groups (seconds; winning order met first / last)")
for g in (8, 10, 12):
    cells = []
    for last in (0, 1):
        t = value(f"BM_SolveOverlappingFlaps/{g}/{last}/iterations:1/repeats:1")
        if t is None:
            missing.append(f"solver at {g} groups ({'last' if last else 'first'})")
        cells.append("MISSING" if t is None else f"{t:.4f} s")
    target = {8: "", 10: "  (target < 1 s)", 12: "  (target < 10 s)"}[g]
    print(f"  {g} groups: {cells[0]:>14} / {cells[1]:<14}{target}")

if missing:
    print("missing figures: " + "; ".join(missing), file=sys.stderr)
    sys.exit(1)
PY
