#!/usr/bin/env bash
# Runs every fuzz target (libFuzzer, clang, AddressSanitizer + UBSan) for a set time each, on a
# working corpus seeded from tests/fuzz/corpus/<target>, with the target's dictionary.
#
#   ./scripts/fuzz.sh                 # 60 s per target, every target
#   ./scripts/fuzz.sh 600 texture     # 10 minutes, one target
#   ./scripts/fuzz.sh --replay        # only the seed corpora, once, under clang's ASan + UBSan
#
# Prints, per target, the executions run and the findings (inputs that crashed, leaked or broke a
# check), which libFuzzer writes under build/fuzz/findings/<target>/. A finding goes into the
# target's corpus folder once the fault is mended, so the suite replays it for good. Exits 0 only
# when every target ran its time and found nothing.
# --help: the comment above, without its marks.
case "${1:-}" in -h | --help) sed -n '2,/^# --help:/{/^# --help:/d;s/^# \{0,1\}//;p}' "$0"; exit 0 ;; esac
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=$(( $(nproc) < 6 ? $(nproc) : 6 ))
ALL_TARGETS=(level_file audio font preferences texture track_list app_link social_response level_link)

command -v clang++-14 >/dev/null || { echo "fuzz: needs clang-14 (apt-get install clang-14 libclang-rt-14-dev)"; exit 1; }
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DCREASELY_FUZZ=ON \
  -DCREASELY_DESKTOP=OFF -DCREASELY_BENCH=OFF -DCREASELY_TESTS=ON >/dev/null

# The replays the suite runs with g++, here built by clang: its UBSan flags faults g++'s misses.
if [ "${1:-}" = "--replay" ]; then
  cmake --build build/fuzz -j"$JOBS" --target $(printf 'fuzz_replay_%s ' "${ALL_TARGETS[@]}")
  exec ctest --test-dir build/fuzz -j"$JOBS" --output-on-failure -R '^fuzz_replay_'
fi

SECONDS_EACH="${1:-60}"
shift || true
TARGETS=("$@")
if [ ${#TARGETS[@]} -eq 0 ]; then TARGETS=("${ALL_TARGETS[@]}"); fi
cmake --build build/fuzz -j"$JOBS" --target $(printf 'fuzz_%s ' "${TARGETS[@]}")

status=0
printf '%-12s %12s %9s %s\n' target executions findings "corpus (inputs)"
for target in "${TARGETS[@]}"; do
  work="build/fuzz/corpus/$target"
  findings="build/fuzz/findings/$target"
  mkdir -p "$work" "$findings"
  cp -n tests/fuzz/corpus/"$target"/* "$work"/ 2>/dev/null || true
  dict=()
  if [ -f "tests/fuzz/$target.dict" ]; then dict=(-dict="tests/fuzz/$target.dict"); fi
  log="build/fuzz/$target.log"
  # -rss_limit_mb: an input may use a few hundred MiB (a budget-sized picture), never gigabytes.
  rm -f "$findings"/*
  code=0
  "build/fuzz/tests/fuzz/fuzz_$target" -max_total_time="$SECONDS_EACH" -print_final_stats=1 -rss_limit_mb=2048 \
    -timeout=10 -artifact_prefix="$findings/" "${dict[@]}" "$work" >"$log" 2>&1 || code=$?
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
  found=$(find "$findings" -type f | wc -l)
  printf '%-12s %12s %9s %s\n' "$target" "${execs:-0}" "$found" "$(find "$work" -type f | wc -l)"
  if [ "$found" -gt 0 ]; then
    status=1
    find "$findings" -type f | sed 's/^/    /'
  elif [ "$code" -ne 0 ]; then
    # Stopped without an input to show (a sanitizer report outside an input, a fuzzer setup fault).
    status=1
    echo "    fuzz_$target stopped with status $code; see $log"
  fi
done
exit $status
