#!/usr/bin/env bash
# Runs the fuzz targets of the outside services' input (the app-link parameter scan and the
# social wrapper's response handlers) for a set time each, under AddressSanitizer and UBSan,
# starting from their seed corpora. New crashing inputs land in build/fuzz/findings/<target>/;
# copy any into tests/fuzz/corpus/<target>/ once fixed, so every test run replays them.
#
#   ./scripts/fuzz-services.sh            # 120 s per target
#   ./scripts/fuzz-services.sh 600        # 10 minutes per target
# --help: the comment above, without its marks.
case "${1:-}" in -h | --help) sed -n '2,/^# --help:/{/^# --help:/d;s/^# \{0,1\}//;p}' "$0"; exit 0 ;; esac
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_PER_TARGET=${1:-120}
JOBS=${JOBS:-4}
BUILD=build/fuzz
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DCREASELY_FUZZ=ON \
  -DCREASELY_DESKTOP=OFF -DCREASELY_BENCH=OFF -DCREASELY_TESTS=ON >/dev/null
for target in app_link social_response; do
  cmake --build "$BUILD" -j"$JOBS" --target "fuzz_$target"
  work="$BUILD/corpus_work/$target"
  findings="$BUILD/findings/$target"
  mkdir -p "$work" "$findings"
  echo "== fuzz_$target for ${SECONDS_PER_TARGET}s"
  "$BUILD/tests/fuzz/fuzz_$target" -max_total_time="$SECONDS_PER_TARGET" -max_len=4096 \
    -artifact_prefix="$findings/" -print_final_stats=1 "$work" "tests/fuzz/corpus/$target" 2>&1 |
    grep -E "^(#[0-9]+ +DONE|stat::number_of_executed_units|stat::peak_rss_mb|==[0-9]+==ERROR|SUMMARY)" || true
  found=$(find "$findings" -type f | wc -l)
  echo "fuzz_$target: $found finding(s) in $findings"
done
